#include "game/player/PlayerSkins.h"

#include "game/course/Wall.h"
#include "game/course/WallSpawner.h"
#include "game/player/Player.h"
#include "game/player/PlayerEvents.h"
#include "game/player/PlayerParent.h"
#include "game/run/GameManager.h"
#include "game/run/RunEvents.h"
#include "platform/engine/Scene.h"
#include "platform/store/PrefsStore.h"

namespace plk {
namespace {
// Index of the wall the run's first piece falls onto: the third from the rear.
constexpr size_t kStartWall = 2;

}  // namespace

void PlayerSkins::Created() { KeepPiece(GetEquipedItem()); }

bool PlayerSkins::KeepPiece(int skin) {
  if (skin == keptSkin_ && keptPiece_ && keptPiece_->Size() > 0) return true;
  const Template& tmpl = players[static_cast<size_t>(skin)];
  if (!tmpl) return false;
  keptPiece_.reset();
  keptPiece_.emplace(GetScene(), tmpl, 1);
  keptSkin_ = skin;
  return true;
}

void PlayerSkins::Started() {
  SetEnabled(true);
  SetActive(equipSkinPanel, false);
  SetActive(purchaseSurePanel, false);
  SetActive(notEnoughLevelPanel, false);
  SetActive(notEnoughDiamondPanel, false);
  if (GetEquipedItem() == static_cast<int>(EquipedSkin::Circle)) EquipItem(EquipedSkin::Circle);
}

void PlayerSkins::EveryFrame() {
  const GameManager* gm = GameManager::Instance(GetScene());
  if (!executed && gm && gm->gameState != GameManager::GameState::NotStarted) {
    executed = true;
    const WallSpawner* pool = WallSpawner::Instance(GetScene());
    if (players[0] && pool && pool->wallPool.size() > kStartWall) {
      if (const Wall* start = pool->wallPool[kStartWall].Get())
        InstantiateEquipedItem(start->Node().Position() + playerInstantiateOffset);
    }
  }
  equipedSkin = static_cast<EquipedSkin>(GetEquipedItem());
}

void PlayerSkins::EquipItem(EquipedSkin skin) {
  if (PrefsStore* store = GetScene().GetSystem<PrefsStore>())
    store->SetInt(equipKey, static_cast<int>(skin));
  // The new shape is made now, in the shop, rather than when the run starts; a piece in play
  // keeps its shape.
  if (!keptPiece_ || keptPiece_->ActiveCount() == 0) KeepPiece(static_cast<int>(skin));
  if (SceneNode* panel = equipSkinPanel.Get()) panel->SetActive(true);
  GetScene().Events().Raise(SkinEquipped{.skin = static_cast<int>(skin)});
}

void PlayerSkins::ClearPlayerSkinData() {
  if (PrefsStore* store = GetScene().GetSystem<PrefsStore>()) store->DeleteKey(equipKey);
}

SceneNode* PlayerSkins::InstantiateEquipedItem(const glm::vec3& position) {
  if (!KeepPiece(GetEquipedItem())) return nullptr;
  SceneNode* piece = keptPiece_->Acquire(position);
  if (!piece) return nullptr;
  if (Player* player = piece->GetComponent<Player>()) player->keptBy = this;
  GetScene().Events().Raise(PieceSpawned{.piece = piece});
  if (PlayerParent* pp = GetScene().FindObjectOfType<PlayerParent>())
    pp->Node().SetLocalScale(glm::vec3(1.0f));
  return piece;
}

void PlayerSkins::PutAwayPiece(SceneNode& piece) {
  if (!keptPiece_ || !keptPiece_->Owns(&piece)) {
    GetScene().Destroy(&piece);
    return;
  }
  // Back under the pool, so that the Player Parent's moves no longer carry it.
  piece.SetParent(keptPiece_->Root(), true);
  keptPiece_->Release(&piece);
}

int PlayerSkins::GetEquipedItem() const {
  const PrefsStore* store = GetScene().GetSystem<PrefsStore>();
  const int stored = store ? store->GetInt(equipKey) : 0;
  // A damaged or hand-edited store must not leave a run without a piece: a value that names no
  // shape reads as the circle, which every install owns.
  return stored >= 0 && stored < kSkinCount ? stored : static_cast<int>(EquipedSkin::Circle);
}

}  // namespace plk
