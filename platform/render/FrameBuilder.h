#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "platform/render/DrawList.h"

namespace plk {

class Mesh;
class Texture;

// Fills a DrawList one camera pass at a time. Opaque meshes are grouped by mesh so equal meshes
// share one instanced draw; blended things (meshes with alpha, sprites, particles) are sorted by
// sorting order, then far to near; overlay triangles (the UI) follow in the order given.
// Keeps its scratch buffers between frames.
class FrameBuilder {
 public:
  explicit FrameBuilder(DrawList& list) : list_(list) {}

  struct PassDesc {
    glm::mat4 viewProjection{1.0f};
    glm::mat4 overlayViewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    glm::vec3 lightDirection{0.0f, 0.0f, 1.0f};
    float ambient = 0.5f;
    glm::vec4 clearColor{0.0f};
    bool clearColorBuffer = true;
    Atmosphere atmosphere;
  };
  void BeginPass(const PassDesc& pass);

  // Scene content of the current pass. `depthPoint` is where blended things are sorted from.
  // `skyTint` mixes that share of the pass's background into the colour.
  void AddMesh(const Mesh& mesh, const Texture* texture, const glm::mat4& model,
               const glm::vec4& color, bool lit, int sortingOrder, float skyTint = 0.0f);
  void AddMeshInstances(const Mesh& mesh, const Texture* texture, const glm::vec4& uvRect,
                        std::span<const MeshInstance> instances, BlendMode blend, bool lit,
                        int sortingOrder, const glm::vec3& depthPoint);
  // Corners bottom-left, bottom-right, top-right, top-left; uv as in Sprite.
  void AddQuad(const Texture* texture, const glm::vec3 (&corners)[4], glm::vec2 uvMin,
               glm::vec2 uvMax, const glm::vec4& color, BlendMode blend, int sortingOrder);
  // Blended triangles (three vertices each) in world space, sorted as one thing from `depthPoint`.
  void AddTriangles(const Texture* texture, std::span<const QuadVertex> vertices, BlendMode blend,
                    int sortingOrder, const glm::vec3& depthPoint);

  // Ends the scene content; overlay triangles may follow until EndPass.
  void EndScene();
  void AddOverlayTriangles(const Texture* texture, std::span<const QuadVertex> vertices);
  void EndPass();

  static MeshInstance MakeInstance(const glm::mat4& model, const glm::vec4& color);

 private:
  struct Opaque {
    const Mesh* mesh;
    const Texture* texture;
    glm::vec4 uvRect;
    bool lit;
    MeshInstance instance;
  };
  struct Blended {
    int sortingOrder;
    float depth;
    uint32_t sequence;  // insertion order breaks ties, so the sort needs no stability
    DrawItem::Kind kind;
    const Mesh* mesh;
    const Texture* texture;
    glm::vec4 uvRect;
    BlendMode blend;
    bool lit;
    uint32_t first;  // into the staging arrays
    uint32_t count;
  };

  void PushMeshes(const Mesh* mesh, const Texture* texture, const glm::vec4& uvRect,
                  BlendMode blend, bool lit, const MeshInstance* instances, uint32_t count);
  void PushQuads(const Texture* texture, BlendMode blend, bool overlay, const QuadVertex* vertices,
                 uint32_t count);
  float DepthOf(const glm::vec3& p) const;

  DrawList& list_;
  PassDesc pass_;
  bool inScene_ = false;
  std::vector<Opaque> opaque_;
  std::vector<Blended> blended_;
  std::vector<MeshInstance> stagedInstances_;
  std::vector<QuadVertex> stagedVertices_;
};

}  // namespace plk
