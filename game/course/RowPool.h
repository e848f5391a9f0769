#pragma once
#include <algorithm>
#include <cassert>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneMemory.h"
#include "platform/engine/SceneNode.h"

namespace plk {

// What every kind's pool shows whoever handles the kinds alike (the level settings, the row
// builder): its spacing and its rows' objects in order along the course.
class RowPoolBase : public Component {
 public:
  float spacing = 2.0f;  // x spacing of a recycled row beyond the foremost

  virtual size_t RowCount() const = 0;
  // The object of the `i`-th row from the rear; null where it is gone.
  virtual SceneNode* RowNode(size_t i) const = 0;
};

// The pool every kind of the course shares (walls, box rows, spike rows, trampolines): the rows of
// one kind in order of world x along the course. A row the view has left behind is moved one
// spacing beyond the foremost, so a fixed set of rows makes an endless course. `Self` is the kind's
// pool, which owns the class-wide instance; `RowT` is its row.
template <class Self, class RowT>
class RowPool : public RowPoolBase {
 public:
  // The live pool, set once it is built with at least one row; absent after a reload.
  static Self* Instance(const Scene& scene) { return scene.Instances().Get<Self>(); }

  SceneVector<Handle<RowT>> rows;  // every row active at Started, by world x ascending

  size_t RowCount() const override { return rows.size(); }
  SceneNode* RowNode(size_t i) const override {
    RowT* row = rows[i].Get();
    return row ? &row->Node() : nullptr;
  }

  // Once, when first active: builds the pool, then claims Instance when it holds a row.
  void Started() override {
    InitPool();
    if (!rows.empty()) GetScene().Instances().Set(static_cast<Self*>(this));
  }

 protected:
  // A recycled row shows its parts again down to `shownDepth` levels: 1 for its children only,
  // 2 for their own children too.
  explicit RowPool(int shownDepth = 1) : shownDepth_(shownDepth) {}

  // After every sort: where a kind names places in the order, it refreshes them here.
  virtual void Sorted() {}

  // Fills the pool with every active row of the kind, in the engine's order, and sorts it.
  void InitPool() {
    SceneVector<RowT*> found;
    GetScene().FindObjectsOfType(found);
    rows.assign(found.begin(), found.end());
    SortPool();
  }

  // Stable on world x, read afresh: rows with equal x keep their order. An insertion sort in
  // place, since a recycle leaves one row out of order and a sort in play must not allocate.
  void SortPool() {
    for (auto row = rows.begin(); row != rows.end(); ++row) {
      const auto after = std::upper_bound(rows.begin(), row, X(*row),
                                          [](float x, const Handle<RowT>& r) { return x < X(r); });
      std::rotate(after, row, row + 1);
    }
    Sorted();
  }

  // Moves `row` one spacing beyond the foremost (keeping its own y and z), shows its parts again
  // and re-sorts.
  void SendBack(RowT& row) {
    assert(!rows.empty() && "only a pool that holds rows is live, and only a live one sends back");
    SceneNode& node = row.Node();
    glm::vec3 p = node.Position();
    p.x = X(rows.back()) + spacing;
    node.SetPosition(p);
    ShowParts(node, shownDepth_);
    SortPool();
  }

 private:
  static float X(const Handle<RowT>& row) { return row->Node().Position().x; }

  // Activates each child of `node`, then, below `depth` 1, that child's own parts, child by child.
  // Activation brings back parts broken or hidden in burst mode.
  static void ShowParts(const SceneNode& node, int depth) {
    for (SceneNode* part : node.Children()) {
      part->SetActive(true);
      if (depth > 1) ShowParts(*part, depth - 1);
    }
  }

  int shownDepth_;  // how many levels of a recycled row's parts are shown again
};

}  // namespace plk
