#pragma once
#include <cstdint>
#include <glm/vec4.hpp>
#include <optional>

#include "platform/render/DrawList.h"

namespace plk {

// A rectangle's two triangles.
constexpr uint32_t kCoverVertices = 6;

// The colour of the rectangle of `quads` whose triangles start at vertex `first` of `list`, when
// it is untextured, of one colour and blended over the whole of the view `pass` draws the overlay
// in: two triangles on its four corners that share a diagonal. A menu's dimmed background, or a
// panel that fills the screen.
std::optional<glm::vec4> ScreenCover(const DrawList& list, const QuadBatch& quads, uint32_t first,
                                     const ViewPass& pass);

}  // namespace plk
