#include "game/scene/ShopBuilder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/menus/Item.h"
#include "game/menus/Shop.h"
#include "game/menus/ShopDimensionsUpdator.h"
#include "game/menus/ShopGrid.h"
#include "game/run/GameManager.h"
#include "game/scene/MenuBuilder.h"
#include "game/scene/PieceBuilder.h"
#include "game/scene/RunUiBuilder.h"
#include "game/scene/UiWidgets.h"
#include "platform/engine/NodeName.h"
#include "platform/engine/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/IconPainter.h"
#include "platform/ui/Image.h"
#include "platform/ui/PaintCache.h"
#include "platform/ui/TextLabel.h"

namespace plk {
namespace {

using namespace ui_color;
using Skin = PlayerSkins::EquipedSkin;

// What each shape costs. The first few are cheap, so a player's first runs buy one; every third
// shape is a reward for reaching a level instead, so a player who never buys still gets new ones.
struct Offer {
  int price;          // diamonds; 0 for a level shape
  int levelRequired;  // for a level shape
};
constexpr std::array<Offer, PlayerSkins::kSkinCount> kOffers{{
    {0, 1},    // Circle: every install owns it
    {10, 0},   // Square
    {20, 0},   // Triangle
    {0, 8},    // Pentagon
    {30, 0},   // Arc
    {40, 0},   // Line
    {0, 12},   // Arrow
    {50, 0},   // Pie
    {60, 0},   // SemiCircle
    {0, 16},   // SemiEllipse
    {80, 0},   // Star
    {100, 0},  // Trapezium
    {0, 20},   // Heart
    {120, 0},  // Crescent
    {150, 0},  // Cross
    {0, 26},   // Kite
}};

// The shapes' pictures: one atlas of 4 x 4 cells of 160 pixels, each shape filling four fifths of
// its cell, its edge a darker band as the extruded piece's lit side shows in play.
constexpr int kAtlasColumns = 4;
constexpr int kCellPixels = 160;
constexpr float kShapeFill = 0.8f;
constexpr float kRimWidth = 0.035f;
constexpr glm::vec4 kRimColor{0.72f, 0.55f, 0.06f, 1.0f};

// Modal cards over the shop; a decline is a plain plate beside the accent of the yes.
constexpr glm::vec4 kDecline{0.16f, 0.2f, 0.34f, 0.95f};
constexpr glm::vec2 kCardPanelSize{860.0f, 760.0f};
constexpr glm::vec2 kAnswerSize{340.0f, 150.0f};

void PaintShapes(uint8_t* pixels, int width, int) {
  for (int i = 0; i < kPieceShapeCount; ++i) {
    std::vector<glm::vec2> cell;
    for (const glm::vec2& p : PieceOutline(static_cast<PieceShape>(i)))
      cell.push_back(glm::vec2(0.5f) + p * kShapeFill);
    IconPainter painter(pixels, width,
                        {(i % kAtlasColumns) * kCellPixels, (i / kAtlasColumns) * kCellPixels},
                        kCellPixels);
    const Sdf shape = sdf::Polygon(cell);
    painter.Fill(shape, kRimColor);
    painter.Fill(sdf::Grow(shape, -kRimWidth), kPieceColor);
  }
}

// Painted when first drawn (the shop waits beside the screen from the first frame) or ahead of
// that on another thread, and kept between launches.
std::shared_ptr<const Texture> ShapeAtlas() {
  static const std::shared_ptr<const Texture> atlas =
      std::make_shared<Texture>(kAtlasColumns * kCellPixels, kAtlasColumns * kCellPixels,
                                PaintCache::Kept("shapes", PaintShapes), true);
  return atlas;
}

std::shared_ptr<const Sprite> MakeShapeSprite(int shape) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::string(PieceShapeName(static_cast<PieceShape>(shape)));
  sprite->texture = ShapeAtlas();
  const float cell = 1.0f / kAtlasColumns;
  sprite->uvMin = {cell * static_cast<float>(shape % kAtlasColumns),
                   cell * static_cast<float>(shape / kAtlasColumns)};
  sprite->uvMax = sprite->uvMin + glm::vec2(cell);
  sprite->pixelSize = glm::vec2(static_cast<float>(kCellPixels));
  return sprite;
}

// Made once per process, like the atlas: every load's shop shows the same shapes.
std::shared_ptr<const Sprite> ShapeSprite(int shape) {
  static const std::array<std::shared_ptr<const Sprite>, kPieceShapeCount> sprites = [] {
    std::array<std::shared_ptr<const Sprite>, kPieceShapeCount> made;
    for (int i = 0; i < kPieceShapeCount; ++i) made[static_cast<size_t>(i)] = MakeShapeSprite(i);
    return made;
  }();
  return sprites[static_cast<size_t>(shape)];
}

// A card of the shop: the shape, its name and what it costs; pressing it buys, unlocks or equips.
// The grid lays it out for the screen.
ShopGrid::Card AddItem(Scene& scene, SceneNode& parent, int shape) {
  const std::string name(PieceShapeName(static_cast<PieceShape>(shape)));
  const Offer& offer = kOffers[static_cast<size_t>(shape)];
  Image& plate = AddPanel(scene, parent, NodeName("ShopItem").Add(name), {}, {}, kPanel);
  SceneNode& node = plate.Node();
  Button& card = *node.AddComponent<Button>();
  Item* item = node.AddComponent<Item>();
  item->itemType = static_cast<Skin>(shape);
  item->ownBasedOnLevel = offer.price == 0;
  item->price = offer.price;
  item->levelRequired = offer.levelRequired;
  item->plate = &plate;
  Handle<Item> self = item;
  card.AddSceneBinding([self] {
    if (!self) return;
    self->EquipItem();
    if (self->ownBasedOnLevel)
      self->PurchaseItemByLevel();
    else
      self->PurchaseItem();
  });

  Image& picture =
      AddIcon(scene, node, NodeName(name).Add("Shape"), Icon::Disc, {}, 0.0f, glm::vec4(1.0f));
  picture.sprite = ShapeSprite(shape);
  TextLabel& label = AddLabel(scene, node, NodeName(name).Add("Name"), {}, {},
                              name == "SemiEllipse"  ? "Semi-Ellipse"
                              : name == "SemiCircle" ? "Semicircle"
                                                     : name,
                              0.0f, kSoftText);
  TextLabel& state =
      AddLabel(scene, node, NodeName(name).Add("State"), {}, {}, "", 0.0f, kText, FontStyle::Bold);
  item->stateText = &state;
  Image& icon =
      AddIcon(scene, node, NodeName(name).Add("PriceIcon"), Icon::Diamond, {}, 0.0f, kDiamond);
  item->diamondIcon = &icon;
  return {item, &plate, &picture, &icon, &label, &state};
}

// A modal card over the shop, with its title and text.
SceneNode& AddNotice(Scene& scene, SceneNode& parent, std::string_view name, const char* title,
                     const char* body) {
  // The shop's origin is its screen's left edge.
  SceneNode& panel = AddModalPanel(scene, parent, name, ui_anchor::kLeft);
  SceneNode& card =
      AddPanel(scene, panel, NodeName(name).Add("Card"), {0.0f, 0.0f}, kCardPanelSize, kPanel)
          .Node();
  // 60 units keeps the longest title, "NOT ENOUGH DIAMONDS", inside the card.
  AddLabel(scene, card, NodeName(name).Add("Title"), {0.0f, 260.0f}, {800.0f, 120.0f}, title, 60.0f,
           kText, FontStyle::Bold);
  TextLabel& text = AddLabel(scene, card, NodeName(name).Add("Text"), {0.0f, 90.0f},
                             {760.0f, 180.0f}, body, 46.0f, kSoftText);
  text.wrap = true;
  return card;
}

Button& AddAnswer(Scene& scene, SceneNode& card, std::string_view name, float x, const char* text,
                  const glm::vec4& color, const Handle<SceneNode>& closes) {
  Button& button = AddButton(scene, card, name, Icon::RoundedRect, {x, -260.0f}, kAnswerSize, color,
                             [closes] { SetActive(closes, false); });
  AddLabel(scene, button.Node(), NodeName(name).Add("Label"), {0.0f, 0.0f}, kAnswerSize, text,
           60.0f, color == kAccent ? kDarkText : kText, FontStyle::Bold);
  return button;
}

}  // namespace

ShopRefs BuildShop(Scene& scene, const MenuRefs& menu, const PieceRefs& pieces,
                   const RunUiRefs& run) {
  ShopRefs refs;
  SceneNode& shop = *menu.shopPanel;
  if (SceneNode* background = shop.FindChild("ShopBackground"))
    background->AddComponent<ShopDimensionsUpdator>();

  // The shop panel's origin is the screen's left edge once slid in; its content is held at the
  // screen's centre, in any shape.
  using namespace ui_anchor;
  SceneNode& grid = AddGroup(scene, shop, "ShopGrid", {});
  Anchor(grid, kCentre, {}, kLeft);
  ShopGrid& layout = *grid.AddComponent<ShopGrid>();
  for (int i = 0; i < PlayerSkins::kSkinCount; ++i) {
    const ShopGrid::Card& card = layout.cards[static_cast<size_t>(i)] = AddItem(scene, grid, i);
    refs.items[static_cast<size_t>(i)] = card.item;
  }

  // The equip note: the grid puts it under the cards.
  PlayerSkins* skins = pieces.skins.Get();
  SceneNode& equipped = AddGroup(scene, grid, "EquipSkinPanel", {});
  layout.note = &equipped;
  layout.noteText =
      &AddLabel(scene, equipped, "EquipSkinText", {0.0f, 0.0f}, {},
                "Equipped! Your next run uses this shape.", 0.0f, kAccent, FontStyle::Bold);
  refs.equipSkinPanel = &equipped;
  skins->equipSkinPanel = &equipped;

  SceneNode& sure = AddNotice(scene, shop, "PurchaseSurePanel", "BUY THIS SHAPE?",
                              "The diamonds are taken from your balance.");
  Handle<SceneNode> sureHandle = sure.Parent();
  refs.purchaseSurePanel = sureHandle;
  skins->purchaseSurePanel = sureHandle;
  skins->sureYesButton =
      &AddAnswer(scene, sure, "SureYesButton", 190.0f, "YES", kAccent, sureHandle);
  AddAnswer(scene, sure, "SureNoButton", -190.0f, "NO", kDecline, sureHandle);

  SceneNode& poor = AddNotice(scene, shop, "NotEnoughDiamondPanel", "NOT ENOUGH DIAMONDS",
                              "Diamonds still needed:");
  Handle<SceneNode> poorHandle = poor.Parent();
  refs.notEnoughDiamondPanel = poorHandle;
  skins->notEnoughDiamondPanel = poorHandle;
  AddIcon(scene, poor, "DiamondsRequiredIcon", Icon::Diamond, {-70.0f, -60.0f}, 90.0f, kDiamond);
  TextLabel& missing = AddLabel(scene, poor, "DiamondsRequiredText", {60.0f, -60.0f},
                                {200.0f, 110.0f}, "", 90.0f, kDiamond, FontStyle::Bold);
  missing.hAlign = TextLabel::HAlign::Left;
  skins->diamondsRequired = &missing;
  // While a video can play, the notice offers one for 20 diamonds; otherwise it only informs.
  Shop* offer = poorHandle->AddComponent<Shop>();
  refs.videoOffer = offer;
  Button& video = AddAnswer(scene, poor, "ShopVideoButton", 190.0f, "+20", kAccent, poorHandle);
  AddIcon(scene, video.Node(), "ShopVideoIcon", Icon::Diamond, {-95.0f, 0.0f}, 70.0f, kDarkText);
  Handle<GameManager> manager = run.gameManager;
  video.AddSceneBinding(Bind<&GameManager::VideoAds>(manager));
  offer->videoAdButton = &video.Node();
  offer->noButton =
      &AddAnswer(scene, poor, "ShopNoButton", -190.0f, "NO", kDecline, poorHandle).Node();
  offer->okButton =
      &AddAnswer(scene, poor, "NotEnoughDiamondOkButton", 0.0f, "OK", kAccent, poorHandle).Node();
  offer->videoAdButton->SetActive(false);
  offer->noButton->SetActive(false);

  SceneNode& young = AddNotice(scene, shop, "NotEnoughLevelPanel", "LEVEL TOO LOW",
                               "Reach the level shown on the shape to unlock it for free.");
  Handle<SceneNode> youngHandle = young.Parent();
  refs.notEnoughLevelPanel = youngHandle;
  skins->notEnoughLevelPanel = youngHandle;
  AddAnswer(scene, young, "NotEnoughLevelOkButton", 0.0f, "OK", kAccent, youngHandle);
  return refs;
}

void PaintShopAhead() {
  // The shop may not open for a long while: with a cache folder the shapes wait there, not in
  // memory, and opening the shop reads them back.
  if (PaintCache::Keeping())
    ShapeAtlas()->Prepare();
  else
    ShapeAtlas()->Paint();
}

}  // namespace plk
