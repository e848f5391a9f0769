#pragma once
#include <cstddef>

#include "platform/engine/Object.h"

namespace plk {

// A reference to a scene node or component that reads absent (null) once its object is destroyed.
// Use it for every reference that may outlive its target; never keep raw pointers across frames.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : id_(object ? object->Id() : ObjectId{}) {}
  template <class U>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

  T* Get() const { return static_cast<T*>(Object::Lookup(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* o) const { return Get() == o; }

  void Reset() { id_ = {}; }
  ObjectId Id() const { return id_; }

 private:
  ObjectId id_;
};

// A call of `Method` on the object `target` refers to, skipped once the object is gone: what a
// button, a tween's completion or an animation event keeps. The method is a template argument, so
// the binding holds the handle alone and fits a std::function without the heap.
template <auto Method, class T>
auto Bind(Handle<T> target) {
  return [target] {
    if (T* object = target.Get()) (object->*Method)();
  };
}

}  // namespace plk
