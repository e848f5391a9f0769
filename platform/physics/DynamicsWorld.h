#pragma once
// Bullet's dynamics world, with parked objects (activation state DISABLE_SIMULATION) skipped in
// the per-step passes over every object. A parked object is held still, so its bounds are only
// handed back to the broadphase as they are: that keeps its proxy in the broadphase's moving set
// (a proxy left alone for two steps moves to the fixed set, and moving it allocates) at the cost
// of a list move, rather than the shape's bounds and a kinematic velocity worked out every step.
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace plk {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void updateAabbs() override;

 protected:
  void saveKinematicState(btScalar timeStep) override;
};

}  // namespace plk
