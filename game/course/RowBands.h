#pragma once
#include <span>
#include <string_view>

namespace plk {

class Component;
class RowPoolBase;
class Scene;
class SceneNode;

// What a part of a row does to the piece that strikes it.
enum class PartRole {
  Block,   // stops it like any solid
  Deadly,  // kills it outside burst mode
  Bounce,  // throws it back up (the part itself pushes)
};

// Which parts of a kind's rows a recolouring reaches.
enum class ColorRule {
  AllParts,   // every part of every row
  FirstPart,  // only each row's first part (a trampoline's mat)
};

// A kind's classes, for handling every kind alike: its group-parent marker, its pool and the
// component its rows' parts carry.
struct RowClasses {
  Component* (*addParent)(SceneNode& node);      // puts the group-parent marker on `node`
  RowPoolBase* (*addPool)(SceneNode& node);      // puts the pool on `node`
  Component* (*findParent)(const Scene& scene);  // the active group parent, or null
  RowPoolBase* (*findPool)(const Scene& scene);  // the active pool, or null
  RowPoolBase* (*livePool)(const Scene& scene);  // the pool once it holds its rows, or null
  bool (*isPart)(const SceneNode& node);         // `node` is a part of one of the kind's rows
};

// One kind of obstacle row between the walls: the levels that put it on the course, what its parts
// do, how colours reach it, and its classes, by which the level settings, the row builder, the
// breakables, the piece and the bot handle every kind alike. Adding a kind is a row of this table,
// the kind's own classes and its template in the row builder (found there by `kind`).
struct RowBand {
  std::string_view kind;  // the kind's name: its group parent's object is called so
  int firstLevel = 0;     // the kind is on the course from this level...
  int lastLevel = 0;      // ... to this one, both included
  PartRole role = PartRole::Block;
  ColorRule colors = ColorRule::AllParts;
  bool themed = true;          // a level's new colour theme recolours the rows
  bool breaksInBurst = false;  // the rows' parts shatter when the burst drives through them
  std::string_view poolName;   // its pool's object
  RowClasses classes{};

  bool OnAt(int level) const { return firstLevel <= level && level <= lastLevel; }
};

// The kinds, in the order they are switched, built and coloured.
std::span<const RowBand> RowBands();
// The kind called `kind`; it must be one.
const RowBand& RowBandOf(std::string_view kind);
// The kind whose row part `node` is, or null for anything else.
const RowBand* BandOfPart(const SceneNode& node);

}  // namespace plk
