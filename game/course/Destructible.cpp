/*
 * Turns a touch by the piece in burst mode into a break. The touch callbacks filter through
 * PieceInBurst and meet in InstantiateDestroyedVersion, which hides the part, has Shatter blow
 * apart a pooled copy in its place and, under a wall, carries the break to the wall's other part.
 * Repeats are stopped by timesDestroyed together with the WallPart's destroyed flag; Enabled
 * clears only the former.
 */
#include "game/course/Destructible.h"

#include "game/camera/CameraShake.h"
#include "game/course/FractureMesh.h"
#include "game/course/FracturePool.h"
#include "game/course/Wall.h"
#include "game/course/WallPart.h"
#include "game/run/GameManager.h"
#include "game/run/PieceTag.h"
#include "game/run/RunEvents.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace plk {

void Destructible::Created() {
  GetScene().Events().Subscribe(*this, &Destructible::OnBurstModeChanged);
}

void Destructible::Enabled() {
  timesDestroyed = 0;
  exec = false;
  exec2 = false;
  const GameManager* gm = GameManager::Instance(GetScene());
  FollowBurst(gm && gm->BurstModeEnabled());
}

void Destructible::OnBurstModeChanged(const BurstModeChanged& change) {
  FollowBurst(change.enabled);
}

void Destructible::FollowBurst(bool burst) {
  const SceneNode* parent = Node().Parent();
  // Parts directly under a wall keep the collider mode they have; only other parts become triggers
  // while burst lasts.
  if (parent && parent->GetComponent<Wall>()) return;
  Collider* collider = Node().GetComponent<Collider>();
  if (collider && collider->IsTrigger() != burst) collider->SetTrigger(burst);
}

bool Destructible::PieceInBurst(const Contact& contact) const {
  if (!contact.node || !contact.node->CompareTag(kPieceTag)) return false;
  // Without a GameManager no burst counts as running, so nothing breaks.
  const GameManager* gm = GameManager::Instance(GetScene());
  return gm && gm->BurstModeEnabled();
}

void Destructible::ContactBegin(const Contact& contact) {
  if (PieceInBurst(contact)) InstantiateDestroyedVersion();
}

void Destructible::TriggerEnter(const Contact& contact) {
  if (PieceInBurst(contact)) InstantiateDestroyedVersion();
}

void Destructible::TriggerStay(const Contact& contact) {
  if (exec || !PieceInBurst(contact)) return;
  // Set before the break, so later stay callbacks return at the flag until Enabled clears it.
  exec = true;
  InstantiateDestroyedVersion();
}

void Destructible::ContactStay(const Contact& contact) {
  if (exec2 || !PieceInBurst(contact)) return;
  exec2 = true;
  InstantiateDestroyedVersion();
}

bool Destructible::Shatter() {
  FracturePool* pool = destroyedVersion.Get();
  SceneNode* broken = pool ? pool->Acquire(Node().Position() + destroyedVersionOffset) : nullptr;
  FractureMesh* fracture = broken ? broken->GetComponent<FractureMesh>() : nullptr;
  if (!fracture) return false;
  // The colour goes on before FractureExplosion starts the fade, so a reused copy does not begin
  // with the faded colour of its last break.
  if (const MeshRenderer* look = Node().GetComponent<MeshRenderer>())
    fracture->CopyColors(look->GetColor());
  fracture->FractureExplosion();
  if (CameraShake* shake = CameraShake::OfMainCamera(GetScene())) shake->Shake(shake->hitAmplitude);
  return true;
}

bool Destructible::ShatterSibling(SceneNode* part) {
  WallPart* state = part ? part->GetComponent<WallPart>() : nullptr;
  Destructible* breakable = part ? part->GetComponent<Destructible>() : nullptr;
  if (!state || state->IsDestroyed() || !breakable) return false;
  // A sibling that yields no fragments is left shown and unmarked.
  if (!breakable->Shatter()) return false;
  state->DisableGameOject();
  state->SetDestroyed(true);
  return true;
}

void Destructible::InstantiateDestroyedVersion() {
  SceneNode& part = Node();
  WallPart* state = part.GetComponent<WallPart>();
  // A wall part broken once stays broken until its wall is reset: a second touch in the same
  // moment must not leave a second set of fragments.
  if (timesDestroyed != 0 || (state && state->IsDestroyed())) return;
  SceneNode* parent = part.Parent();
  Wall* wall = parent ? parent->GetComponent<Wall>() : nullptr;

  // Without a pool there are no fragments: all the wall's children, or just this part, vanish at
  // once.
  if (!destroyedVersion) {
    if (wall) {
      for (SceneNode* child : parent->Children()) child->SetActive(false);
    } else {
      part.SetActive(false);
    }
    return;
  }

  if (state) {
    state->SetDestroyed(true);
    state->DisableGameOject();
  }
  // The result is not needed: the struck part goes even when no fragments came.
  Shatter();

  if (!wall) {
    part.SetActive(false);
    ++timesDestroyed;
    return;
  }
  if (SceneNode* zone = wall->perfectionTester.Get()) zone->SetActive(false);
  wall->DisableWallSpike();
  // A struck part with a WallPart is already marked and so passed over: with safeZone struck, the
  // first call returns false and the second tries wallChild.
  if (ShatterSibling(wall->safeZone.Get())) return;
  if (ShatterSibling(wall->wallChild.Get())) return;
  ++timesDestroyed;
}

}  // namespace plk
