#pragma once
#include <memory>

#include "platform/engine/ColorTarget.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace plk {

// Draws a mesh at its node with its own material. Its tweenable colour is the material's.
class MeshRenderer final : public Renderer, public ColorTarget {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<const Mesh> mesh, Material material = {})
      : mesh_(std::move(mesh)), material_(std::move(material)) {}

  const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
  Material& GetMaterial() { return material_; }
  const Material& GetMaterial() const { return material_; }

  glm::vec4 GetColor() const override { return material_.color; }
  void SetColor(const glm::vec4& rgba) override { material_.color = rgba; }

  bool WorldBounds(Bounds& out) const override;

  // Scales the mesh as drawn, about the node's origin (a squash): the bounds and any collider keep
  // the node's own size.
  glm::vec3 drawScale{1.0f};

 protected:
  void Collect(FrameBuilder& frame) const override;

 private:
  std::shared_ptr<const Mesh> mesh_;
  Material material_;
  // World bounds as of the node's transform stamp and mesh they were computed for: most parts
  // of a course stand still between moves.
  mutable Bounds worldBounds_;
  mutable uint64_t boundsStamp_ = 0;
  mutable uint64_t boundsMesh_ = 0;  // serial; 0 until first computed
};

}  // namespace plk
