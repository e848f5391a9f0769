#include "game/menus/Item.h"

#include <cassert>

#include "game/player/PlayerEvents.h"
#include "game/run/GameManager.h"
#include "game/run/IntText.h"
#include "game/run/RunEvents.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace plk {
namespace {

// The card's colours: the plain plate of the menu for what is on offer, a dimmer one for what is
// still locked, a green one for what the player owns, a bright blue for the shape in play (the
// yellow shape and white text stand out on every one).
constexpr glm::vec4 kForSale{0.16f, 0.2f, 0.34f, 0.95f};
constexpr glm::vec4 kLocked{0.1f, 0.11f, 0.18f, 0.95f};
constexpr glm::vec4 kOwned{0.14f, 0.36f, 0.3f, 0.95f};
constexpr glm::vec4 kEquipped{0.2f, 0.45f, 0.85f, 1.0f};
// A price sits right of its diamond; a word fills the card's width. Both as parts of that width,
// which the shop's grid sets for the screen.
constexpr float kPriceX = 20.0f / 240.0f;
constexpr float kPriceWidth = 180.0f / 240.0f;
constexpr float kWordWidth = 236.0f / 240.0f;

void Show(const Handle<SceneNode>& node) {
  if (SceneNode* n = node.Get()) n->SetActive(true);
}

}  // namespace

// The shape's value indexes ownKeys, so 3 gives "Pentagon". Outside the table the result is null,
// which callers must test.
const char* Item::Key() const {
  const int value = static_cast<int>(itemType);
  return value >= 0 && value < PlayerSkins::kSkinCount ? ownKeys[static_cast<size_t>(value)]
                                                       : nullptr;
}

void Item::Started() {
  Scene& scene = GetScene();
  _gM = GameManager::Instance(scene);
  _pS = scene.FindObjectOfType<PlayerSkins>();
  if (PrefsStore* store = scene.GetSystem<PrefsStore>()) {
    const char* circle = ownKeys[static_cast<size_t>(EquipedSkin::Circle)];
    // Written only when the value is 0, so a circle already owned is left as stored.
    if (store->GetInt(circle) == 0) store->SetInt(circle, 1);
  }
  scene.Events().Subscribe(*this, &Item::OnSkinEquipped);
  scene.Events().Subscribe(*this, &Item::OnLevelChanged);
  // EveryFrame loads ownership first but draws only when it changed. The explicit ShowState covers
  // an unowned entry, which would otherwise keep the look the scene gave it.
  EveryFrame();
  ShowState();
}

void Item::EveryFrame() {
  const PrefsStore* store = GetScene().GetSystem<PrefsStore>();
  const char* key = Key();
  // A missing store or key counts as not owned.
  const bool now = key && store && store->GetInt(key) > 0;
  if (now == owned) return;
  owned = now;
  ShowState();
}

// The event's content is not used: every card asks PlayerSkins again, so the one that lost its
// place falls back to "OWNED".
void Item::OnSkinEquipped(const SkinEquipped&) { ShowState(); }

void Item::OnLevelChanged(const LevelChanged&) { ShowState(); }

PrefsStore& Item::Store() const {
  PrefsStore* store = GetScene().GetSystem<PrefsStore>();
  assert(store && "the game scene always carries the progress store");
  return *store;
}

void Item::Own() {
  if (Key()) Store().SetInt(Key(), 1);
  owned = Key() != nullptr;
  ShowState();
}

void Item::EquipItem() {
  if (PlayerSkins* skins = _pS.Get(); owned && skins) skins->EquipItem(itemType);
}

void Item::PurchaseItemByLevel() {
  const GameManager* gm = _gM.Get();
  if (!ownBasedOnLevel || !gm || owned) return;
  PlayerSkins* skins = _pS.Get();
  if (gm->GetLevel() >= levelRequired) {
    const PrefsStore::Transaction unlock = Store().Begin();
    Own();
    if (skins) skins->EquipItem(itemType);
  } else if (skins) {
    Show(skins->notEnoughLevelPanel);
  }
}

void Item::PurchaseItem() {
  const GameManager* gm = _gM.Get();
  if (ownBasedOnLevel || !gm || owned) return;
  PlayerSkins* skins = _pS.Get();
  if (!skins) return;
  const int balance = gm->GetDiamonds();
  if (balance - price < 0) {
    Show(skins->notEnoughDiamondPanel);
    if (TextLabel* missing = skins->diamondsRequired.Get())
      missing->SetText(IntText(price - balance).View());
    return;
  }
  Show(skins->purchaseSurePanel);
  if (Button* yes = skins->sureYesButton.Get()) {
    // One entry's binding at a time: the latest confirmation asked is the one answered.
    yes->RemoveAllListeners();
    Handle<Item> self(this);
    yes->AddListener([self] {
      if (Item* item = self.Get()) item->PurchaseItemForSure();
    });
  }
}

void Item::PurchaseItemForSure() {
  GameManager* gm = _gM.Get();
  if (!gm || gm->GetDiamonds() - price < 0) return;
  // The price, the shape and the choice of it reach the store together.
  const PrefsStore::Transaction purchase = Store().Begin();
  gm->DecreaseDiamonds(price);
  Own();
  if (PlayerSkins* skins = _pS.Get()) skins->EquipItem(itemType);
}

void Item::ShowState() {
  const PlayerSkins* skins = _pS.Get();
  const bool equipped = owned && skins && skins->GetEquipedItem() == static_cast<int>(itemType);
  const GameManager* gm = _gM.Get();
  const bool reachable = gm && gm->GetLevel() >= levelRequired;
  glm::vec4 color = kForSale;
  if (equipped)
    color = kEquipped;
  else if (owned)
    color = kOwned;
  else if (ownBasedOnLevel && !reachable)
    color = kLocked;
  Image* card = plate.Get();
  if (card) card->color = color;
  const bool priced = !owned && !ownBasedOnLevel;
  if (Image* icon = diamondIcon.Get()) icon->Node().SetActive(priced);
  TextLabel* text = stateText.Get();
  if (!text) return;
  const float width = card ? card->size.x : 0.0f;
  const glm::vec3 at = text->Node().LocalPosition();
  text->Node().SetLocalPosition({priced ? kPriceX * width : 0.0f, at.y, at.z});
  text->size.x = (priced ? kPriceWidth : kWordWidth) * width;
  if (equipped)
    text->SetText("EQUIPPED");
  else if (owned)
    text->SetText("OWNED");
  else if (ownBasedOnLevel)
    text->SetText(reachable ? "UNLOCK" : "LEVEL " + std::string(IntText(levelRequired).View()));
  else
    text->SetText(IntText(price).View());
}

}  // namespace plk
