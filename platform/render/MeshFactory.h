#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <span>

#include "platform/render/Mesh.h"
#include "platform/render/PieceShapes.h"

namespace plk {

// Generated geometry. Every mesh is centred on its origin; the face toward the camera (which looks
// along +z) is the -z face. The cached ones are built once per process and shared.
class MeshFactory {
 public:
  // A box of the given size with one flat normal per face; one mesh per size, shared.
  static std::shared_ptr<const Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
  // A 1 x 1 square in the xy plane facing -z, uv (0,0) at its top-left corner.
  static std::shared_ptr<const Mesh> Quad();
  // A counter-clockwise outline extruded along z over `depth`: front and back caps and sides; one
  // mesh per outline and depth, shared.
  static std::shared_ptr<const Mesh> Extrude(std::span<const glm::vec2> outline, float depth);

  // Cached too: the unit box, the quad, and each piece shape extruded to kPieceDepth.
  static std::shared_ptr<const Mesh> UnitBox();
  static std::shared_ptr<const Mesh> SharedQuad();
  static std::shared_ptr<const Mesh> Piece(PieceShape shape);
  // Thick enough that its rim shows as it spins under the slightly turned camera.
  static constexpr float kPieceDepth = 0.5f;
};

}  // namespace plk
