#include "platform/engine/Object.h"

#include <vector>

#include "platform/engine/SceneMemory.h"

namespace plk {
namespace {

// Slot 0 is reserved so that a zero id is always null.
struct SlotTable {
  std::vector<ObjectSlot> slots{1};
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
    slots_ = t.slots.data();
    slotCount_ = static_cast<uint32_t>(t.slots.size());
  }
  t.slots[index].object = this;
  id_ = {index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() {
  SlotTable& t = Table();
  ObjectSlot& s = t.slots[id_.index];
  s.object = nullptr;
  // Skip generation 0 on wrap so that no live id ever equals a null one.
  if (++s.generation == 0) s.generation = 1;
  t.freeList.push_back(id_.index);
  --t.live;
}

uint32_t Object::LiveCount() { return Table().live; }

void* Object::operator new(size_t size) { return scene_memory::Allocate(size); }

void Object::operator delete(void* p) { scene_memory::Free(p); }

}  // namespace plk
