/*
 * Turns the things added during a camera pass into sorted, merged batches in the DrawList.
 * BeginPass opens the pass and empties the scratch buffers; the Add calls for scene content only
 * stage it there. EndScene sorts what was staged and writes it out, opaque before blended. Overlay
 * triangles then go straight to the list, and EndPass records how many items the pass holds. The
 * calls must come in that order, since the asserts and the item ranges rely on it.
 */
#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <cassert>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace plk {
namespace {
const glm::vec4 kWholeUv(0.0f, 0.0f, 1.0f, 1.0f);
}  // namespace

// Normals go through the inverse transpose so they stay perpendicular to the surface under uneven
// scale: a model scaled by (2, 1, 1) scales its normals by (0.5, 1, 1). The result is not unit
// length, and the model needs a non-zero scale on each axis.
MeshInstance FrameBuilder::MakeInstance(const glm::mat4& model, const glm::vec4& color) {
  return {model, glm::transpose(glm::inverse(glm::mat3(model))), color};
}

void FrameBuilder::BeginPass(const PassDesc& pass) {
  assert(!inScene_);
  // Kept because DepthOf needs the camera and AddMesh needs the background colour while content is
  // being added.
  pass_ = pass;
  inScene_ = true;
  opaque_.clear();
  blended_.clear();
  stagedInstances_.clear();
  stagedVertices_.clear();
  ViewPass vp;
  vp.viewProjection = pass.viewProjection;
  vp.overlayViewProjection = pass.overlayViewProjection;
  vp.eye = pass.cameraPosition;
  vp.forward = pass.cameraForward;
  vp.atmosphere = pass.atmosphere;
  vp.lightDirection = glm::normalize(pass.lightDirection);
  vp.ambient = pass.ambient;
  vp.clearColor = pass.clearColor;
  vp.clearColorBuffer = pass.clearColorBuffer;
  // The pass's items start where the previous pass's ended. PushMeshes and PushQuads also read
  // this mark so as not to extend a batch of an earlier pass.
  vp.firstItem = static_cast<uint32_t>(list_.items.size());
  list_.passes.push_back(vp);
}

// Distance along the camera's forward, not straight-line distance: with the camera at z = -10
// looking along +z, a point at z = 5 has depth 15 wherever it lies in x and y.
float FrameBuilder::DepthOf(const glm::vec3& p) const {
  return glm::dot(p - pass_.cameraPosition, pass_.cameraForward);
}

void FrameBuilder::AddMesh(const Mesh& mesh, const Texture* texture, const glm::mat4& model,
                           const glm::vec4& color, bool lit, int sortingOrder, float skyTint) {
  assert(inScene_);
  // Only rgb moves toward the background; alpha is kept. A channel of 1.0 over a background of 0.5
  // with a skyTint of 0.2 becomes 0.9.
  const glm::vec4 tinted(glm::mix(glm::vec3(color), glm::vec3(pass_.clearColor), skyTint), color.a);
  const MeshInstance inst = MakeInstance(model, tinted);
  // Opaque meshes are grouped by state later, so their sorting order and depth are not used.
  if (color.a >= 1.0f) {
    opaque_.push_back({&mesh, texture, kWholeUv, lit, inst});
    return;
  }
  // The depth is taken at the centre of the mesh's bounds, as its origin may lie well away from
  // what is seen.
  const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh.LocalBounds().Center(), 1.0f));
  blended_.push_back({sortingOrder, DepthOf(centre), static_cast<uint32_t>(blended_.size()),
                      DrawItem::Kind::Meshes, &mesh, texture, kWholeUv, BlendMode::Alpha, lit,
                      static_cast<uint32_t>(stagedInstances_.size()), 1});
  stagedInstances_.push_back(inst);
}

void FrameBuilder::AddMeshInstances(const Mesh& mesh, const Texture* texture,
                                    const glm::vec4& uvRect,
                                    std::span<const MeshInstance> instances, BlendMode blend,
                                    bool lit, int sortingOrder, const glm::vec3& depthPoint) {
  assert(inScene_);
  if (instances.empty()) return;
  if (blend == BlendMode::Opaque) {
    for (const MeshInstance& i : instances) opaque_.push_back({&mesh, texture, uvRect, lit, i});
    return;
  }
  // The whole span becomes one entry: it is sorted as a unit from depthPoint, and its instances
  // keep the order given. The staging size is read before the insert below, so it is the index of
  // the first instance.
  blended_.push_back({sortingOrder, DepthOf(depthPoint), static_cast<uint32_t>(blended_.size()),
                      DrawItem::Kind::Meshes, &mesh, texture, uvRect, blend, lit,
                      static_cast<uint32_t>(stagedInstances_.size()),
                      static_cast<uint32_t>(instances.size())});
  stagedInstances_.insert(stagedInstances_.end(), instances.begin(), instances.end());
}

void FrameBuilder::AddQuad(const Texture* texture, const glm::vec3 (&c)[4], glm::vec2 uvMin,
                           glm::vec2 uvMax, const glm::vec4& color, BlendMode blend,
                           int sortingOrder) {
  // The smaller v belongs to the top edge, so the bottom corners take uvMax.y. The two triangles
  // share the diagonal from corner 0 to corner 2, and its midpoint is the point the quad is sorted
  // from.
  const glm::vec2 uvBL(uvMin.x, uvMax.y), uvBR(uvMax.x, uvMax.y), uvTR(uvMax.x, uvMin.y),
      uvTL(uvMin.x, uvMin.y);
  const QuadVertex vertices[6] = {{c[0], uvBL, color}, {c[1], uvBR, color}, {c[2], uvTR, color},
                                  {c[0], uvBL, color}, {c[2], uvTR, color}, {c[3], uvTL, color}};
  AddTriangles(texture, vertices, blend, sortingOrder, (c[0] + c[2]) * 0.5f);
}

void FrameBuilder::AddTriangles(const Texture* texture, std::span<const QuadVertex> vertices,
                                BlendMode blend, int sortingOrder, const glm::vec3& depthPoint) {
  assert(inScene_ && vertices.size() % 3 == 0);
  if (vertices.empty()) return;
  blended_.push_back({sortingOrder, DepthOf(depthPoint), static_cast<uint32_t>(blended_.size()),
                      DrawItem::Kind::Quads, nullptr, texture, kWholeUv, blend, false,
                      static_cast<uint32_t>(stagedVertices_.size()),
                      static_cast<uint32_t>(vertices.size())});
  stagedVertices_.insert(stagedVertices_.end(), vertices.begin(), vertices.end());
}

void FrameBuilder::PushMeshes(const Mesh* mesh, const Texture* texture, const glm::vec4& uvRect,
                              BlendMode blend, bool lit, const MeshInstance* instances,
                              uint32_t count) {
  const auto first = static_cast<uint32_t>(list_.instances.size());
  list_.instances.insert(list_.instances.end(), instances, instances + count);
  const ViewPass& pass = list_.passes.back();
  // The last batch grows only if it belongs to this pass, has the same state and ends exactly
  // where the new instances begin. A batch with first instance 4 and count 2 takes in an instance
  // placed at 6 and becomes a count of 3.
  if (list_.items.size() > pass.firstItem && list_.items.back().kind == DrawItem::Kind::Meshes) {
    MeshBatch& last = list_.meshBatches[list_.items.back().index];
    if (last.mesh == mesh && last.texture == texture && last.uvRect == uvRect &&
        last.blend == blend && last.lit == lit &&
        last.firstInstance + last.instanceCount == first) {
      last.instanceCount += count;
      return;
    }
  }
  list_.items.push_back({DrawItem::Kind::Meshes, static_cast<uint32_t>(list_.meshBatches.size())});
  list_.meshBatches.push_back({mesh, texture, uvRect, first, count, blend, lit});
}

void FrameBuilder::PushQuads(const Texture* texture, BlendMode blend, bool overlay,
                             const QuadVertex* vertices, uint32_t count) {
  const auto first = static_cast<uint32_t>(list_.vertices.size());
  list_.vertices.insert(list_.vertices.end(), vertices, vertices + count);
  const ViewPass& pass = list_.passes.back();
  if (list_.items.size() > pass.firstItem && list_.items.back().kind == DrawItem::Kind::Quads) {
    QuadBatch& last = list_.quadBatches[list_.items.back().index];
    // The overlay flag is part of the state, so UI triangles never join a scene batch even with
    // the same texture and blend mode.
    if (last.texture == texture && last.blend == blend && last.overlay == overlay &&
        last.firstVertex + last.vertexCount == first) {
      last.vertexCount += count;
      return;
    }
  }
  list_.items.push_back({DrawItem::Kind::Quads, static_cast<uint32_t>(list_.quadBatches.size())});
  list_.quadBatches.push_back({texture, first, count, blend, overlay});
}

void FrameBuilder::EndScene() {
  assert(inScene_);
  inScene_ = false;
  std::sort(opaque_.begin(), opaque_.end(), [](const Opaque& a, const Opaque& b) {
    if (a.mesh != b.mesh) return a.mesh->Serial() < b.mesh->Serial();
    // std::less gives a total order for unrelated pointers, which the plain < operator does not
    // promise.
    if (a.texture != b.texture) return std::less<const Texture*>()(a.texture, b.texture);
    return a.lit < b.lit;
  });
  for (const Opaque& o : opaque_)
    PushMeshes(o.mesh, o.texture, o.uvRect, BlendMode::Opaque, o.lit, &o.instance, 1);

  // Within a sorting order the farthest comes first, so nearer things blend over it. Entries of
  // (order, depth) (0, 3), (0, 8) and (1, 20) are drawn as depths 8, 3, 20.
  std::sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.sequence < b.sequence;
  });
  // Merging happens after the sort, so only neighbours in drawing order can share a batch. The Add
  // calls drop empty input, so b.first is a valid index here.
  for (const Blended& b : blended_) {
    if (b.kind == DrawItem::Kind::Meshes)
      PushMeshes(b.mesh, b.texture, b.uvRect, b.blend, b.lit, &stagedInstances_[b.first], b.count);
    else
      PushQuads(b.texture, b.blend, false, &stagedVertices_[b.first], b.count);
  }
}

void FrameBuilder::AddOverlayTriangles(const Texture* texture,
                                       std::span<const QuadVertex> vertices) {
  assert(!inScene_ && vertices.size() % 3 == 0);
  if (vertices.empty()) return;
  PushQuads(texture, BlendMode::Alpha, true, vertices.data(),
            static_cast<uint32_t>(vertices.size()));
}

// Everything pushed since BeginPass belongs to the pass, overlays included: a first item of 5 and
// a list of 9 items give a count of 4.
void FrameBuilder::EndPass() {
  assert(!inScene_);
  ViewPass& pass = list_.passes.back();
  pass.itemCount = static_cast<uint32_t>(list_.items.size()) - pass.firstItem;
}

}  // namespace plk
