#pragma once
#include <array>

#include "game/player/PlayerSkins.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"

namespace plk {

class Item;
class Scene;
class Shop;
struct MenuRefs;
struct PieceRefs;
struct RunUiRefs;

// The shop screen inside the menu's sliding shop panel: a grid of the sixteen shapes, each card
// drawn with its shape as the piece looks in play and its price or unlocking level, and the skins'
// notices (the confirmation, not enough diamonds, not enough level, the equip notice).
struct ShopRefs {
  std::array<Handle<Item>, PlayerSkins::kSkinCount> items;  // by shape value
  Handle<SceneNode> purchaseSurePanel;
  Handle<SceneNode> notEnoughDiamondPanel;
  Handle<SceneNode> notEnoughLevelPanel;
  Handle<SceneNode> equipSkinPanel;
  Handle<Shop> videoOffer;  // on the not-enough-diamonds notice
};

// Built after the menu (whose shop panel it fills), the pieces (whose skins own the notices) and
// the run's interface (whose game manager plays the diamond video).
ShopRefs BuildShop(Scene& scene, const MenuRefs& menu, const PieceRefs& pieces,
                   const RunUiRefs& run);

// Paints the shapes' pictures now, on the calling thread, into the cache folder when one is kept
// (the shop reads them from there when it opens), else into memory: a thread can do this while
// the window opens. A draw meanwhile waits for it.
void PaintShopAhead();

}  // namespace plk
