#include "game/scene/UiWidgets.h"

#include "game/run/BalancePulse.h"
#include "game/run/DiamondsText.h"
#include "game/run/leveltext.h"
#include "platform/engine/NodeName.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScaleLock.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiAnchor.h"

namespace plk {

namespace {

SceneNode& AddNode(Scene& scene, SceneNode& parent, std::string_view name, glm::vec2 position) {
  SceneNode* node = scene.CreateNode(name, &parent);
  node->SetLocalPosition({position, 0.0f});
  return *node;
}

// The top bar: chips 110 under the top edge (below a phone's status bar and notch), 40 in from
// their edges. The level's chip reads "LEVEL 12" on one line; the balance's holds the diamond
// and up to five digits. Both chips are as wide, so the bar is balanced whatever the numbers.
constexpr float kChipFromTop = -110.0f;
constexpr float kChipMargin = 40.0f;
constexpr glm::vec2 kChipSize{320.0f, 110.0f};
constexpr float kChipFromSide = kChipMargin + kChipSize.x / 2;
// The chips' text stops 15 in from the chip's outer edge, so both read 55 in from the screen's.
constexpr float kChipInset = 15.0f;
// See-through navy: the text stays legible over any theme's sky while the course shows through.
constexpr glm::vec4 kChipColor{0.08f, 0.1f, 0.18f, 0.55f};

}  // namespace

Canvas& AddCanvas(Scene& scene, std::string_view name, int sortingOrder) {
  SceneNode* node = scene.CreateNode(name);
  Canvas* canvas = node->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  canvas->fitInside = true;
  return *canvas;
}

// Each call adds another UiAnchor without looking for one already there, so call it once per node.
// The fields must be set before ApplyNow, which places the node from them.
void Anchor(SceneNode& node, glm::vec2 anchor, glm::vec2 offset, glm::vec2 parentAnchor) {
  UiAnchor* a = node.AddComponent<UiAnchor>();
  a->anchor = anchor;
  a->offset = offset;
  a->parentAnchor = parentAnchor;
  a->ApplyNow();
}

SceneNode& AddGroup(Scene& scene, SceneNode& parent, std::string_view name, glm::vec2 position) {
  return AddNode(scene, parent, name, position);
}

Image& AddPanel(Scene& scene, SceneNode& parent, std::string_view name, glm::vec2 position,
                glm::vec2 size, const glm::vec4& color) {
  Image* image = AddNode(scene, parent, name, position).AddComponent<Image>();
  image->sprite = Icons::Get(Icon::RoundedRect);
  image->type = Image::Type::Sliced;
  image->size = size;
  image->color = color;
  return *image;
}

Image& AddCover(Scene& scene, SceneNode& parent, std::string_view name, const glm::vec4& color,
                bool takesPresses) {
  SceneNode& node = AddNode(scene, parent, name, {0.0f, 0.0f});
  Image* image = node.AddComponent<Image>();
  image->color = color;
  image->raycastTarget = takesPresses;
  UiAnchor* fill = node.AddComponent<UiAnchor>();
  fill->fill = true;
  fill->ApplyNow();
  return *image;
}

Image& AddIcon(Scene& scene, SceneNode& parent, std::string_view name, Icon icon,
               glm::vec2 position, float size, const glm::vec4& color) {
  Image* image = AddNode(scene, parent, name, position).AddComponent<Image>();
  image->sprite = Icons::Get(icon);
  image->size = {size, size};
  image->color = color;
  image->raycastTarget = false;
  return *image;
}

TextLabel& AddLabel(Scene& scene, SceneNode& parent, std::string_view name, glm::vec2 position,
                    glm::vec2 size, std::string_view text, float fontSize, const glm::vec4& color,
                    FontStyle style) {
  TextLabel* label = AddNode(scene, parent, name, position).AddComponent<TextLabel>();
  label->size = size;
  label->fontSize = fontSize;
  label->color = color;
  label->style = style;
  label->SetText(text);
  return *label;
}

Button& AddButton(Scene& scene, SceneNode& parent, std::string_view name, Icon icon,
                  glm::vec2 position, glm::vec2 size, const glm::vec4& color,
                  std::function<void()> onClick) {
  SceneNode& node = AddNode(scene, parent, name, position);
  Image* image = node.AddComponent<Image>();
  image->sprite = Icons::Get(icon);
  if (icon == Icon::RoundedRect) image->type = Image::Type::Sliced;
  image->size = size;
  image->color = color;
  Button* button = node.AddComponent<Button>();
  button->AddSceneBinding(std::move(onClick));
  return *button;
}

SceneNode& AddModalPanel(Scene& scene, SceneNode& parent, std::string_view name,
                         glm::vec2 parentAnchor) {
  SceneNode& panel = AddNode(scene, parent, name, {0.0f, 0.0f});
  Anchor(panel, ui_anchor::kCentre, {0.0f, 0.0f}, parentAnchor);
  // The panel's origin is the screen's centre, so the scrim's fill, at that origin, covers it all.
  AddCover(scene, panel, NodeName(name).Add("Scrim"), ui_color::kDim)
      .Node()
      .AddComponent<ScaleLock>();
  return panel;
}

SceneNode& ModalCard(const SceneNode& panel) {
  return *panel.FindChild(NodeName(panel.Name()).Add("Card"));
}

SceneNode& AddModal(Scene& scene, SceneNode& canvas, const char* name, const char* title,
                    const char* body) {
  using namespace ui_color;
  SceneNode& panel = AddModalPanel(scene, canvas, name);
  SceneNode& card =
      AddPanel(scene, panel, NodeName(name).Add("Card"), {0.0f, 0.0f}, kCardSize, kPanel).Node();
  AddLabel(scene, card, NodeName(name).Add("Title"), {0.0f, 320.0f}, {800.0f, 130.0f}, title, 80.0f,
           kText, FontStyle::Bold);
  // Room for seven lines even where they are set at the smallest size (the credits' text).
  TextLabel& text = AddLabel(scene, card, NodeName(name).Add("Text"), {0.0f, 35.0f},
                             {760.0f, 420.0f}, body, 48.0f, kSoftText);
  text.wrap = true;
  return panel;
}

void AddTopReadouts(Scene& scene, SceneNode& parent, std::string_view prefix, glm::vec2 side) {
  using namespace ui_color;
  using namespace ui_anchor;
  const float outer = kChipMargin + kChipInset;  // from the screen's edge to the chip's text
  Anchor(
      AddPanel(scene, parent, NodeName(prefix).Add("LevelChip"), {}, kChipSize, kChipColor).Node(),
      kTopLeft, {kChipFromSide, kChipFromTop}, side);
  // The caption's box has room for "LEVEL" even where it is set at the smallest size, on a screen
  // so small that this is larger than its 44 units.
  constexpr float kCaptionWidth = 175.0f;
  constexpr float kGap = 10.0f;
  constexpr float kLevelWidth = kChipSize.x - 2 * kChipInset - kCaptionWidth - kGap;
  TextLabel& caption = AddLabel(scene, parent, NodeName(prefix).Add("LevelCaption"), {},
                                {kCaptionWidth, 80.0f}, "LEVEL", 44.0f, kSoftText, FontStyle::Bold);
  caption.hAlign = TextLabel::HAlign::Left;
  Anchor(caption.Node(), kTopLeft, {outer + kCaptionWidth / 2, kChipFromTop}, side);
  TextLabel& level = AddLabel(scene, parent, NodeName(prefix).Add("LevelText"), {},
                              {kLevelWidth, 90.0f}, "", 64.0f, kText, FontStyle::Bold);
  level.hAlign = TextLabel::HAlign::Left;
  level.Node().AddComponent<leveltext>();
  Anchor(level.Node(), kTopLeft, {outer + kCaptionWidth + kGap + kLevelWidth / 2, kChipFromTop},
         side);

  Anchor(AddPanel(scene, parent, NodeName(prefix).Add("BalanceChip"), {}, kChipSize, kChipColor)
             .Node(),
         kTopRight, {-kChipFromSide, kChipFromTop}, side);
  // The diamond at the chip's inner end, the number just after it, so they read as one.
  const float iconFromSide = kChipMargin + kChipSize.x - 25.0f - 32.0f;
  Anchor(AddIcon(scene, parent, NodeName(prefix).Add("BalanceIcon"), Icon::Diamond, {}, 64.0f,
                 kDiamond)
             .Node(),
         kTopRight, {-iconFromSide, kChipFromTop}, side);
  const float textWidth = iconFromSide - 32.0f - 12.0f - outer;
  TextLabel& balance = AddLabel(scene, parent, NodeName(prefix).Add("DiamondsText"), {},
                                {textWidth, 90.0f}, "", 60.0f, kText, FontStyle::Bold);
  balance.hAlign = TextLabel::HAlign::Left;
  balance.Node().AddComponent<DiamondsText>();
  balance.Node().AddComponent<BalancePulse>();
  Anchor(balance.Node(), kTopRight, {-(outer + textWidth / 2), kChipFromTop}, side);
}

Button& AddCloseButton(Scene& scene, SceneNode& card, std::string_view name, const char* text,
                       std::function<void()> onClick) {
  using namespace ui_color;
  Button& button =
      AddButton(scene, card, name, Icon::RoundedRect, {0.0f, -kCardSize.y / 2 + 130.0f}, kCloseSize,
                kAccent, std::move(onClick));
  AddLabel(scene, button.Node(), NodeName(button.Node().Name()).Add("Label"), {0.0f, 0.0f},
           kCloseSize, text, 60.0f, kDarkText, FontStyle::Bold);
  return button;
}

}  // namespace plk
