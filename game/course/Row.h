#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class CameraStart;

// One recyclable row of the course between the walls (boxes, spikes or a trampoline), its parts
// as children. Once the view's rear marker has passed it, it hands itself to its kind's pool.
class Row : public Component {
 public:
  // What sets one kind of row apart.
  struct Kind {
    float recycleMargin;         // the rear marker must pass the row's x + half size x + this
    void (*sendBack)(Row& row);  // hands the row to its kind's pool, when that pool is live
  };

  glm::vec3 halfSize{0.0f};        // half extents of the row; x decides when it is recycled
  Handle<CameraStart> rearMarker;  // the view's rear marker

  // Once: finds the rear marker.
  void Started() override;
  // Every frame of a run (started or over): the recycling test.
  void EveryFrame() override;

 protected:
  explicit Row(const Kind& kind) : kind_(kind) {}

  // A kind's hand-off: `send` on the live `Pool` of the kind, when there is one.
  template <class Pool, class RowT, void (Pool::*send)(RowT*)>
  static void HandTo(Row& row) {
    if (Pool* pool = Pool::Instance(row.GetScene())) (pool->*send)(static_cast<RowT*>(&row));
  }

 private:
  Kind kind_;  // this row's kind
};

}  // namespace plk
