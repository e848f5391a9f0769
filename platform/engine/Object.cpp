#include "platform/engine/Object.h"

#include <vector>

namespace plk {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Slot 0 is reserved so that a zero id is always null.
struct SlotTable {
  std::vector<Slot> slots{1};
  std::vector<uint32_t> freeList;
  uint32_t live = 0;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Object::Object() {
  SlotTable& t = Table();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = this;
  id_ = {index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() {
  SlotTable& t = Table();
  Slot& s = t.slots[id_.index];
  s.object = nullptr;
  // Skip generation 0 on wrap so that no live id ever equals a null one.
  if (++s.generation == 0) s.generation = 1;
  t.freeList.push_back(id_.index);
  --t.live;
}

Object* Object::Lookup(ObjectId id) {
  if (id.index == 0) return nullptr;
  SlotTable& t = Table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

uint32_t Object::LiveCount() { return Table().live; }

}  // namespace plk
