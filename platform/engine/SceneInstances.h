#pragma once
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/TypeSlot.h"

namespace plk {

// The scene's single instances ("the live game manager", "the live piece"), one per class, held
// by the scene rather than in statics: a second scene in the same process (a test, a benchmark's
// twin) has its own, and an instance reads absent once its object is destroyed. An instance kept
// across loads stays registered, since its object lives on.
class SceneInstances {
 public:
  template <class T>
  T* Get() const {
    const size_t slot = TypeSlot::Of<T>();
    return slot < slots_.size() ? static_cast<T*>(slots_[slot].Get()) : nullptr;
  }
  template <class T>
  void Set(T* instance) {
    const size_t slot = TypeSlot::Of<T>();
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    slots_[slot] = Handle<Object>(instance);
  }

 private:
  std::vector<Handle<Object>> slots_;
};

}  // namespace plk
