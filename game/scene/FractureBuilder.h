#pragma once

namespace plk {

class Scene;
struct CourseRefs;
struct RowRefs;

// Physics layer of the fragments of broken parts: only the blasts search it.
constexpr int kFragmentLayer = 12;

// Makes the course breakable in burst mode: every wall's block and safe zone and every box and
// spike of the rows gets a Destructible, and each kind of part a pool of broken versions cut from
// the part's own mesh.
void BuildBreakables(Scene& scene, const CourseRefs& course, const RowRefs& rows);

}  // namespace plk
