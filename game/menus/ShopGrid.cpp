#include "game/menus/ShopGrid.h"

#include <algorithm>

#include "game/menus/Item.h"
#include "platform/engine/SceneNode.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace plk {
namespace {

// A phone's card (scale 1), in canvas units: 240 wide and 300 tall, a 30-unit margin over a
// 150-unit picture, a 5-unit gap, the name's row of 50 and, 1 under it, the state's row of 56,
// then an 8-unit margin. The margins and the picture grow with the card's scale; the text's rows
// with the text's.
constexpr float kCardWidth = 240.0f;
constexpr float kTopMargin = 30.0f;
constexpr float kPicture = 150.0f;
constexpr float kPictureGap = 5.0f;
constexpr float kBottomMargin = 8.0f;
constexpr float kNameRow = 50.0f;
constexpr float kRowGap = 1.0f;
constexpr float kStateRow = 56.0f;
constexpr float kNameFont = 34.0f;     // 17 pixels on a 540-wide phone
constexpr float kStateFont = 40.0f;    // the state is what a player reads the card for
constexpr float kNamePadding = 10.0f;  // the name's box is this much narrower than its card
// The widest text of a card, "Semi-Ellipse" in the name's size or "EQUIPPED" in the state's
// (both about 5.2 times the name's size), with a tenth to spare: a card is never narrower than
// this for each unit of the text's scale, so the smallest text still fits it.
constexpr float kTextWidth = 200.0f;
// The price's diamond, left of the price, its place a part of the card's width.
constexpr float kPriceIcon = 44.0f;
constexpr float kPriceIconX = -62.0f / kCardWidth;
constexpr float kGutterX = 10.0f;
constexpr float kGutterY = 20.0f;

// The room the grid takes: under the header (its back control and title end 385 units under the
// top edge), 45 units in from the side edges, and 150 clear of the bottom edge. The equip note sits
// under the cards, one line of text in a box 80 tall, both growing with the card's text. A third of
// the room left over goes above the cards, the rest below: the grid stays near its header.
constexpr float kHeaderDrop = 400.0f;
constexpr float kSideMargin = 45.0f;
constexpr float kBottomRoom = 150.0f;
constexpr float kNoteGap = 20.0f;
constexpr float kNoteHeight = 80.0f;
constexpr float kNoteFont = 44.0f;
constexpr float kSlackAbove = 1.0f / 3.0f;
// A phone's cards fill its width exactly; a canvas a hair narrower by rounding still takes them.
constexpr float kRounding = 0.5f;

// On a monitor the cards grow up to 1.6 times a phone's: larger ones are no easier to press and
// push the outer columns far from the middle. On a screen too short even for a phone's cards
// they shrink, to half at most, their text kept.
constexpr int kMaxScalePercent = 160;
constexpr int kMinScalePercent = 50;

struct Metrics {
  float scale;  // the pictures' and margins'
  float text;   // the text's, at least the scale
  float width;
  float height;
};

// A card's size at `scale` when text of the name's size would be set at no less than
// `textFloor` times it.
Metrics CardMetrics(float scale, float textFloor) {
  const float text = std::max(scale, textFloor);
  return {scale, text, std::max(kCardWidth * scale, kTextWidth * text),
          (kTopMargin + kPicture + kPictureGap + kBottomMargin) * scale +
              (kNameRow + kRowGap + kStateRow) * text};
}

glm::vec2 GridSize(const Metrics& m, int columns) {
  const float rows = static_cast<float>(PlayerSkins::kSkinCount / columns);
  const float cols = static_cast<float>(columns);
  return {cols * m.width + (cols - 1.0f) * kGutterX * m.scale,
          rows * m.height + (rows - 1.0f) * kGutterY * m.scale};
}

// The cards with the note under them.
float BlockHeight(const Metrics& m, float gridHeight) {
  return gridHeight + kNoteGap * m.scale + kNoteHeight * m.text;
}

void LayOutCard(const ShopGrid::Card& card, const Metrics& m, glm::vec2 centre) {
  Image* plate = card.plate.Get();
  if (!plate) return;
  plate->Node().SetLocalPosition({centre, 0.0f});
  plate->size = {m.width, m.height};
  const float top = m.height * 0.5f;
  if (Image* picture = card.picture.Get()) {
    picture->Node().SetLocalPosition({0.0f, top - (kTopMargin + kPicture * 0.5f) * m.scale, 0.0f});
    picture->size = glm::vec2(kPicture * m.scale);
  }
  const float nameY =
      top - (kTopMargin + kPicture + kPictureGap) * m.scale - kNameRow * m.text * 0.5f;
  if (TextLabel* name = card.name.Get()) {
    name->Node().SetLocalPosition({0.0f, nameY, 0.0f});
    name->size = {m.width - kNamePadding, kNameRow * m.text};
    name->fontSize = kNameFont * m.text;
  }
  const float stateY = nameY - (kNameRow * 0.5f + kRowGap + kStateRow * 0.5f) * m.text;
  // Its x and width follow the card's width, by what it shows (Item).
  if (TextLabel* state = card.state.Get()) {
    const glm::vec3 at = state->Node().LocalPosition();
    state->Node().SetLocalPosition({at.x, stateY, at.z});
    state->size.y = kStateRow * m.text;
    state->fontSize = kStateFont * m.text;
  }
  if (Image* icon = card.priceIcon.Get()) {
    icon->Node().SetLocalPosition({kPriceIconX * m.width, stateY, 0.0f});
    icon->size = glm::vec2(kPriceIcon * m.text);
  }
  if (Item* item = card.item.Get()) item->ShowState();
}

}  // namespace

void ShopGrid::EveryFrame() {
  const Canvas* canvas = Node().GetComponentInParent<Canvas>();
  if (canvas && (canvas->Size() != laidOutSize_ || canvas->ScaleFactor() != laidOutPerUnit_))
    Apply();
}

void ShopGrid::Apply() {
  const Canvas* canvas = Node().GetComponentInParent<Canvas>();
  if (!canvas) return;
  laidOutSize_ = canvas->Size();
  laidOutPerUnit_ = canvas->ScaleFactor();
  const glm::vec2 size = laidOutSize_;
  // The smallest text a label sets, as a part of the name's size.
  const float textFloor =
      static_cast<float>(TextLabel::kMinPixelSize) / laidOutPerUnit_ / kNameFont;
  const float roomTop = size.y * 0.5f - kHeaderDrop;
  const glm::vec2 room{size.x - 2.0f * kSideMargin, size.y - kHeaderDrop - kBottomRoom};

  // The largest cards that fit, in four columns or, only where that makes them larger, in eight;
  // the smallest four columns where none fit.
  columns_ = 4;
  int best = 0;
  for (const int columns : {4, 8})
    for (int percent = kMaxScalePercent; percent >= kMinScalePercent && percent > best; --percent) {
      const Metrics m = CardMetrics(static_cast<float>(percent) / 100.0f, textFloor);
      const glm::vec2 grid = GridSize(m, columns);
      if (grid.x <= room.x + kRounding && BlockHeight(m, grid.y) <= room.y + kRounding) {
        best = percent;
        columns_ = columns;
        break;
      }
    }
  if (best == 0) best = kMinScalePercent;
  scale_ = static_cast<float>(best) / 100.0f;

  const Metrics m = CardMetrics(scale_, textFloor);
  const glm::vec2 grid = GridSize(m, columns_);
  const float top = roomTop - std::max(0.0f, room.y - BlockHeight(m, grid.y)) * kSlackAbove;
  const glm::vec2 step{m.width + kGutterX * m.scale, m.height + kGutterY * m.scale};
  for (size_t i = 0; i < cards.size(); ++i) {
    const float column = static_cast<float>(static_cast<int>(i) % columns_) -
                         static_cast<float>(columns_ - 1) * 0.5f;
    const float row = static_cast<float>(static_cast<int>(i) / columns_);
    LayOutCard(cards[i], m, {column * step.x, top - m.height * 0.5f - row * step.y});
  }
  const float noteHeight = kNoteHeight * m.text;
  if (SceneNode* n = note.Get())
    n->SetLocalPosition({0.0f, top - grid.y - kNoteGap * m.scale - noteHeight * 0.5f, 0.0f});
  if (TextLabel* text = noteText.Get()) {
    text->size = {room.x, noteHeight};
    text->fontSize = kNoteFont * m.text;
  }
}

}  // namespace plk
