/*
 * Registers the star holder with its scene, where a pressed star finds it.
 */
#include "game/run/StarParent.h"

namespace plk {

void StarParent::Started() { GetScene().Instances().Set(this); }

}  // namespace plk
