#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class FracturePool;
class SceneNode;
struct BurstModeChanged;

// A part of the course that the piece smashes in burst mode: it is replaced by a broken version
// of itself whose fragments fly apart and fade. A wall breaks as a whole: either of its parts
// breaks the other too and takes the wall's perfect zone and spike with it.
class Destructible final : public Component {
 public:
  Handle<FracturePool> destroyedVersion;   // where the broken versions come from; may be unset
  glm::vec3 destroyedVersionOffset{0.0f};  // from the part's position to its broken version's
  bool exec = false;                       // the stay-in-trigger break has fired
  bool exec2 = false;                      // the stay-in-contact break has fired
  int timesDestroyed = 0;  // breaks finished since last enabled; a part breaks only at 0

  // Once at load: listens for burst mode going on and off.
  void Created() override;
  // Each time it becomes active: it can break again, and takes up the burst state.
  void Enabled() override;
  // The piece touching it in burst mode breaks it; each kind of stay breaks it at most once.
  void ContactBegin(const Contact& contact) override;
  void TriggerEnter(const Contact& contact) override;
  void TriggerStay(const Contact& contact) override;
  void ContactStay(const Contact& contact) override;

  // The break.
  void InstantiateDestroyedVersion();

 private:
  bool PieceInBurst(const Contact& contact) const;
  void OnBurstModeChanged(const BurstModeChanged& change);
  // A breakable part of a row lets the piece through in burst mode, breaking as the piece enters
  // it, so a slanted box never throws a bursting piece off the course.
  void FollowBurst(bool burst);
  // A broken version of this part, coloured like it and blown apart; false when none came (or it
  // is no FractureMesh, so nothing was blown apart).
  bool Shatter();
  // A wall's other part, when not broken yet: true when it shattered, which ends the break.
  static bool ShatterSibling(SceneNode* part);
};

}  // namespace plk
