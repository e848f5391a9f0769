/*
 * Holds the fixed table of row kinds and the lookups into it. Each entry pairs a kind's level
 * range and behaviour with function pointers made from its classes, so callers can add, find and
 * test components without naming those classes. The ranges meet without overlap: level 7 gives
 * boxes, 8 trampolines, 10 spikes. The table is constant, so the span, references and pointers
 * handed out stay valid for the whole program.
 */
#include "game/course/RowBands.h"

#include <array>
#include <cassert>
#include <limits>

#include "game/course/BoxChild.h"
#include "game/course/BoxSpawner.h"
#include "game/course/BoxesParent.h"
#include "game/course/SpikeChild.h"
#include "game/course/SpikeSpawner.h"
#include "game/course/SpikesParent.h"
#include "game/course/TrampolineChild.h"
#include "game/course/TrampolineParent.h"
#include "game/course/TrampolineSpawner.h"
#include "platform/engine/Scene.h"

namespace plk {
namespace {

// Negated for the open lower end: minus the largest int still fits in an int, whereas negating the
// lowest int would overflow.
constexpr int kAnyLevel = std::numeric_limits<int>::max();

template <class T>
Component* AddTo(SceneNode& node) {
  return node.AddComponent<T>();
}
template <class T>
RowPoolBase* AddPoolTo(SceneNode& node) {
  return node.AddComponent<T>();
}
template <class T>
Component* FindActive(const Scene& scene) {
  return scene.FindObjectOfType<T>();
}
template <class T>
RowPoolBase* FindActivePool(const Scene& scene) {
  return scene.FindObjectOfType<T>();
}
template <class T>
RowPoolBase* Live(const Scene& scene) {
  // Unlike FindActivePool, this reads the registered instance, which RowPool sets in Started only
  // when the pool holds a row.
  return T::Instance(scene);
}
template <class T>
bool Carries(const SceneNode& node) {
  return node.GetComponent<T>() != nullptr;
}

template <class Parent, class Pool, class Part>
constexpr RowClasses ClassesOf() {
  // The order must follow RowClasses' fields: findPool and livePool have the same type, so
  // swapping them would still compile.
  return {&AddTo<Parent>,        &AddPoolTo<Pool>, &FindActive<Parent>,
          &FindActivePool<Pool>, &Live<Pool>,      &Carries<Part>};
}

// Boxes up to level 7 (and below 5, where a scene's start level or a fresh install's 0 falls),
// trampolines at 8 and 9, spikes from 10 on. Spikes keep their own colours, which read as danger
// on every sky; boxes and spikes shatter in a burst, trampolines do not.
constexpr std::array kBands{
    RowBand{.kind = "BoxesParent",
            .firstLevel = -kAnyLevel,
            .lastLevel = 7,
            .role = PartRole::Block,
            .colors = ColorRule::AllParts,
            .themed = true,
            .breaksInBurst = true,
            .poolName = "BoxSpawner",
            .classes = ClassesOf<BoxesParent, BoxSpawner, BoxChild>()},
    RowBand{.kind = "SpikesParent",
            .firstLevel = 10,
            .lastLevel = kAnyLevel,
            .role = PartRole::Deadly,
            .colors = ColorRule::AllParts,
            .themed = false,
            .breaksInBurst = true,
            .poolName = "SpikeSpawner",
            .classes = ClassesOf<SpikesParent, SpikeSpawner, SpikeChild>()},
    RowBand{.kind = "TrampolineParent",
            .firstLevel = 8,
            .lastLevel = 9,
            .role = PartRole::Bounce,
            .colors = ColorRule::FirstPart,
            .themed = true,
            .breaksInBurst = false,
            .poolName = "TrampolineSpawner",
            .classes = ClassesOf<TrampolineParent, TrampolineSpawner, TrampolineChild>()},
};

}  // namespace

std::span<const RowBand> RowBands() { return kBands; }

const RowBand& RowBandOf(std::string_view kind) {
  for (const RowBand& band : kBands)
    if (band.kind == kind) return band;
  // Where asserts are compiled out, an unknown name gets the first entry, the boxes.
  assert(false && "no such kind of row");
  return kBands.front();
}

const RowBand* BandOfPart(const SceneNode& node) {
  // The first match wins, so a node carrying two kinds' part components would count as the earlier
  // band.
  for (const RowBand& band : kBands)
    if (band.classes.isPart(node)) return &band;
  return nullptr;
}

}  // namespace plk
