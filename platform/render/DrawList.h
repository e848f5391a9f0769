#pragma once
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace plk {

class Mesh;
class Texture;

enum class BlendMode : uint8_t { Opaque, Alpha, Additive };

// One copy of a mesh: its placement, the matrix for its normals, and its colour.
struct MeshInstance {
  glm::mat4 model{1.0f};
  glm::mat3 normal{1.0f};
  glm::vec4 color{1.0f};
  bool operator==(const MeshInstance&) const = default;
};

// Consecutive instances of one mesh drawn with the same state.
struct MeshBatch {
  const Mesh* mesh = nullptr;
  const Texture* texture = nullptr;          // null: plain colour
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // offset and scale of the mesh's uv (a sprite's area)
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
  BlendMode blend = BlendMode::Opaque;
  bool lit = true;
  bool operator==(const MeshBatch&) const = default;
};

struct QuadVertex {
  glm::vec3 position{0.0f};  // world space
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
  bool operator==(const QuadVertex&) const = default;
};

// Consecutive triangles (three vertices each) with one texture. Overlay batches (the UI) are
// drawn without depth, over everything the pass drew before them.
struct QuadBatch {
  const Texture* texture = nullptr;
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
  BlendMode blend = BlendMode::Alpha;
  bool overlay = false;
  bool operator==(const QuadBatch&) const = default;
};

struct DrawItem {
  enum class Kind : uint8_t { Meshes, Quads };
  Kind kind = Kind::Meshes;
  uint32_t index = 0;  // into meshBatches or quadBatches
  bool operator==(const DrawItem&) const = default;
};

// What lies behind and around the world a camera draws. The defaults draw a plain background,
// no fog and no shadows; the scene chooses the rest.
struct Atmosphere {
  float skyLift = 0.0f;  // the sky's top row is the background this share of the way to white
  // Fog: from `fogNear` to `fogFar` in view depth (world units in front of the camera) a colour
  // goes up to `fogMax` of the way to the sky behind it.
  float fogNear = 0.0f;
  float fogFar = 0.0f;
  float fogMax = 0.0f;
  // Lit surfaces darken toward the view's bottom edge, as if standing on an unseen ground: over
  // this share of the view's height, down to `contactShade` of their brightness at the edge.
  float contactHeight = 0.0f;
  float contactShade = 1.0f;
  // Opaque lit meshes throw shadows from the light onto lit surfaces between these view depths.
  bool shadows = false;
  float shadowNear = 0.0f;
  float shadowFar = 0.0f;
  bool operator==(const Atmosphere&) const = default;
};

// One camera's drawing: clear, then its items in order.
struct ViewPass {
  glm::mat4 viewProjection{1.0f};
  glm::mat4 overlayViewProjection{1.0f};  // the UI's: the camera's own, never shaken
  glm::vec3 eye{0.0f};                    // the camera's place and the way it looks
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  Atmosphere atmosphere;
  glm::vec3 lightDirection{0.0f, 0.0f, 1.0f};  // the way the light travels, normalised
  float ambient = 0.5f;
  glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  bool clearColorBuffer = true;
  uint32_t firstItem = 0;
  uint32_t itemCount = 0;
  bool operator==(const ViewPass&) const = default;
};

// Everything a back end draws in one frame. Cleared and refilled every frame; the vectors keep
// their capacity, so a steady frame allocates nothing.
struct DrawList {
  std::vector<MeshInstance> instances;
  std::vector<MeshBatch> meshBatches;
  std::vector<QuadVertex> vertices;
  std::vector<QuadBatch> quadBatches;
  std::vector<DrawItem> items;
  std::vector<ViewPass> passes;

  void Clear() {
    instances.clear();
    meshBatches.clear();
    vertices.clear();
    quadBatches.clear();
    items.clear();
    passes.clear();
  }
  // The same items in the same order; the meshes and textures they name may still have changed.
  bool operator==(const DrawList&) const = default;
};

}  // namespace plk
