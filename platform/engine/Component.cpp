/*
 * Forwards a component's requests to its scene, which holds the clock, random source, tweens and
 * routines, so these calls need the component to be attached to a node first.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Scene.h"

namespace plk {

Component::~Component() = default;

FrameClock& Component::Clock() const { return GetScene().Clock(); }
Random& Component::Rand() const { return GetScene().Rand(); }
TweenRunner& Component::Tweens() const { return GetScene().Tweens(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // False leaves the routines running: only deactivating the node stops them, not disabling the
  // component.
  GetScene().UpdateActive(this, false);
}

RoutineHandle Component::StartRoutine(SteppedRoutine routine) {
  return GetScene().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { GetScene().StopRoutine(handle.id); }
void Component::StopAllRoutines() { GetScene().StopRoutinesOf(*this); }

}  // namespace plk
