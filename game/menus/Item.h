#pragma once
#include <array>
#include <glm/vec4.hpp>
#include <string>

#include "game/player/PlayerSkins.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class GameManager;
class Image;
class PrefsStore;
class TextLabel;
struct LevelChanged;
struct SkinEquipped;

// One entry of the shop: a shape bought with diamonds after a confirmation, or unlocked free once
// the level is high enough; an owned shape is equipped through PlayerSkins. Ownership lives in the
// store, one key per shape. The entry's card shows what the shape costs or which level unlocks it,
// and whether it is owned or equipped.
class Item final : public Component {
 public:
  using EquipedSkin = PlayerSkins::EquipedSkin;

  int price = 10;                              // diamonds, for a bought shape
  int levelRequired = 26;                      // lowest level that unlocks a level shape
  bool ownBasedOnLevel = false;                // unlocked by level rather than bought
  bool owned = false;                          // follows the shape's key, every frame
  EquipedSkin itemType = EquipedSkin::Circle;  // the shape this entry stands for
  Handle<GameManager> _gM;                     // balance and level
  Handle<PlayerSkins> _pS;                     // equips, and owns the shop's notices
  Handle<Image> plate;                         // the card: its colour tells the state
  Handle<TextLabel> stateText;                 // the price, the level, "OWNED" or "EQUIPPED"
  Handle<Image> diamondIcon;                   // beside a price

  // The ownership keys, by shape value.
  static constexpr std::array<const char*, PlayerSkins::kSkinCount> ownKeys = {
      "Circle",     "Square",      "Triangle", "Pentagon",  "Arc",   "Line",     "Arrow", "Pie",
      "SemiCircle", "SemiEllipse", "Star",     "Trapezium", "Heart", "Crescent", "Cross", "Kite"};

  // Once: looks up the manager and the skins; the circle is owned from the first start on.
  void Started() override;
  // Every frame: ownership follows the store.
  void EveryFrame() override;

  // An owned entry is equipped; an unowned one does nothing.
  void EquipItem();
  // A bought shape: the confirmation, or the notice of the diamonds still missing.
  void PurchaseItem();
  // A level shape: unlocked and equipped at once, or the notice that the level is too low.
  void PurchaseItemByLevel();
  // The confirmation's yes: pays, owns and equips, if the balance still allows it.
  void PurchaseItemForSure();
  // The card shows the entry's state, fitted to the card's width: again whenever that changes.
  void ShowState();

 private:
  PrefsStore& Store() const;
  // This entry's key; null for a shape outside the sixteen.
  const char* Key() const;
  void Own();
  void OnSkinEquipped(const SkinEquipped& event);
  void OnLevelChanged(const LevelChanged& event);
};

}  // namespace plk
