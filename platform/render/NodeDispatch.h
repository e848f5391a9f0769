#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"

namespace plk {

// Calls fn on every active component of `node`, safe against hooks that disable, destroy or add
// components, or reload the scene. `scratch` is the caller's reusable buffer; nesting is allowed.
template <class Fn>
void DispatchToNode(SceneNode& node, std::vector<Handle<Component>>& scratch, Fn&& fn) {
  const size_t base = scratch.size();
  for (const auto& c : node.Components()) scratch.emplace_back(c.get());
  for (size_t i = base; i < scratch.size(); ++i) {
    Component* c = scratch[i].Get();
    if (c && c->IsActiveAndEnabled()) fn(*c);
  }
  scratch.resize(base);
}

}  // namespace plk
