#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"

namespace plk {

// For the single instances that live for the whole application: the first one claims the
// scene's instance of T and its object is kept across loads; the copy each reload brings has its
// object hidden at once (so none of the object's components starts or hears anything) and
// destroyed. True for the one kept.
template <class T>
bool ClaimKeptInstance(T& self) {
  Scene& scene = self.GetScene();
  const T* live = scene.Instances().template Get<T>();
  if (live && live != &self) {
    self.Node().SetActive(false);
    scene.Destroy(&self.Node());
    return false;
  }
  scene.Instances().Set(&self);
  scene.KeepAcrossLoads(&self.Node());
  return true;
}

}  // namespace plk
