/*
 * Builds the simulated video's canvas once and afterwards only switches its root node on and off.
 * The constructor makes the cover, labels, bar and close control under that root and keeps handles
 * to the parts that change. Show fills in the texts and empties the bar before activating the
 * root, SetProgress moves the bar, and Hide deactivates the root. Whether a video is showing and
 * how far it has got are read back from the nodes themselves, with no second copy to keep in step.
 */
#include "platform/services/AdVideoOverlay.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <utility>

#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace plk {
namespace {

// Canvas units: pixels of the 1080 x 2340 reference screen, from its centre.
constexpr glm::vec4 kCover{0.02f, 0.02f, 0.05f, 0.96f};
constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kSoftText{0.7f, 0.72f, 0.8f, 1.0f};
constexpr glm::vec4 kBarTrack{0.25f, 0.26f, 0.32f, 1.0f};
constexpr glm::vec4 kBarFill{1.0f, 0.78f, 0.25f, 1.0f};
constexpr glm::vec2 kBarSize{800.0f, 36.0f};
// Top right, clear of a phone's rounded corner.
constexpr glm::vec2 kClosePosition{420.0f, 1020.0f};
// Centred at (420, 1020), the control reaches 475 across and 1075 up, inside the reference
// screen's half size of 540 x 1170.
constexpr float kCloseSize = 110.0f;

SceneNode& AddNode(Scene& scene, SceneNode& parent, std::string name, glm::vec2 position) {
  SceneNode* node = scene.CreateNode(std::move(name), &parent);
  node->SetLocalPosition({position, 0.0f});
  return *node;
}

Image& AddImage(Scene& scene, SceneNode& parent, std::string name, glm::vec2 position,
                glm::vec2 size, const glm::vec4& color) {
  Image* image = AddNode(scene, parent, std::move(name), position).AddComponent<Image>();
  image->size = size;
  image->color = color;
  // Off here so that the bar and its track do not take presses; the cover turns it back on. The
  // close icon is made without this helper and so is not switched off.
  image->raycastTarget = false;
  return *image;
}

TextLabel& AddText(Scene& scene, SceneNode& parent, std::string name, float y, float fontSize,
                   const glm::vec4& color, FontStyle style) {
  TextLabel* label = AddNode(scene, parent, std::move(name), {0.0f, y}).AddComponent<TextLabel>();
  // The box is taller than the text to leave room for the line: a font size of 40 gets a height of
  // 64.
  label->size = {1000.0f, fontSize * 1.6f};
  label->fontSize = fontSize;
  label->color = color;
  label->style = style;
  return *label;
}

}  // namespace

AdVideoOverlay::AdVideoOverlay(Scene& scene, std::function<void()> onClose) {
  SceneNode* root = scene.CreateNode("Ad Video");
  // Hidden before anything is attached, so nothing registers with the UI until a video shows.
  root->SetActive(false);
  scene.KeepAcrossLoads(root);
  root_ = root;
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;

  // Larger than any phone's canvas; it takes every press meant for the game underneath.
  AddImage(scene, *root, "AdCover", {0.0f, 0.0f}, {4000.0f, 4000.0f}, kCover).raycastTarget = true;
  AddText(scene, *root, "AdTitleLabel", 260.0f, 56.0f, kSoftText, FontStyle::Regular)
      .SetText("Rewarded video");
  kind_ = &AddText(scene, *root, kKindLabel, 140.0f, 84.0f, kText, FontStyle::Bold);
  caption_ = &AddText(scene, *root, kCaptionLabel, 30.0f, 40.0f, kSoftText, FontStyle::Regular);
  AddImage(scene, *root, "AdProgressTrack", {0.0f, -120.0f}, kBarSize, kBarTrack);
  // The fill has the track's place and size, so fillAmount alone decides how much of the track it
  // covers: 0.25 covers 200 of the 800 units.
  Image& bar = AddImage(scene, *root, kProgressBar, {0.0f, -120.0f}, kBarSize, kBarFill);
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.fillOrigin = 0;
  bar.fillAmount = 0.0f;
  progress_ = &bar;

  SceneNode& close = AddNode(scene, *root, kCloseControl, kClosePosition);
  Image* icon = close.AddComponent<Image>();
  icon->sprite = Icons::Get(Icon::Close);
  icon->size = {kCloseSize, kCloseSize};
  icon->color = kText;
  // A click runs onClose and nothing else here: the overlay stays up until Hide is called.
  close.AddComponent<Button>()->AddSceneBinding(std::move(onClose));
}

void AdVideoOverlay::Show(std::string_view kind, std::string_view caption) {
  // This one check stands for the labels and the bar too, as they hang beneath the root.
  if (!root_) return;
  kind_->SetText(kind);
  caption_->SetText(caption);
  progress_->fillAmount = 0.0f;
  root_->SetActive(true);
}

void AdVideoOverlay::SetProgress(float fraction) {
  if (progress_)
    progress_->fillAmount = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
}

void AdVideoOverlay::Hide() {
  if (root_) root_->SetActive(false);
}

bool AdVideoOverlay::Showing() const { return root_ && root_->ActiveSelf(); }

// Gives the value after SetProgress has clamped it: 1.3 reads back as 1, and a missing bar as 0.
float AdVideoOverlay::Progress() const { return progress_ ? progress_->fillAmount : 0.0f; }

}  // namespace plk
