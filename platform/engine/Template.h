#pragma once
#include <functional>
#include <string_view>

namespace plk {

class SceneNode;

// A node tree that is built anew for every copy spawned from it (Scene::Spawn): the build function
// fills the fresh root with children and components, so each copy starts from the template's
// values.
struct Template {
  std::string_view name;  // a literal or a name kept for the process: a template takes no heap
  std::function<void(SceneNode& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace plk
