#include "platform/engine/Object.h"

#include <new>
#include <vector>

#include "platform/engine/BlockPool.h"

namespace plk {
namespace {

// Slot 0 is reserved so that a zero id is always null.
struct SlotTable {
  std::vector<ObjectSlot> slots{1};
  std::vector<uint32_t> freeList;
  uint32_t live = 0;
};

// No reservation: the pool grows to the largest scene built so far and keeps it.
constinit BlockPool gPool{0};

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

void* Object::operator new(size_t size) {
  void* p = gPool.Allocate(size);
  if (!p) throw std::bad_alloc();
  return p;
}

void Object::operator delete(void* p) { gPool.Free(p); }

uint64_t Object::PoolHeapBlocks() { return gPool.HeapBlocks(); }

}  // namespace plk
