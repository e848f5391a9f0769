#pragma once
// How a Body's settings (mass, kinematic or asleep, frozen axes, continuous detection) are put on
// its Bullet rigid body. Applied when the object is built and again whenever a setting changes.
#include <LinearMath/btVector3.h>

namespace plk {

struct PhysicsObject;

// Mass, kinematic flag and velocities for the body's current mode; `gravity` is the world's.
void ApplyMotion(PhysicsObject& obj, const btVector3& gravity);
void ApplyConstraints(PhysicsObject& obj);
void ApplyCcd(PhysicsObject& obj);

}  // namespace plk
