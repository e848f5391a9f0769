#include "platform/render/Mesh.h"

#include <cassert>

#include "platform/render/ResourceSerial.h"

namespace plk {

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<uint16_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), serial_(NextResourceSerial()) {
  assert(indices_.size() % 3 == 0);
  if (!vertices_.empty()) bounds_ = {vertices_[0].position, vertices_[0].position};
  for (const MeshVertex& v : vertices_) bounds_.Encapsulate(v.position);
}

}  // namespace plk
