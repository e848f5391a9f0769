#pragma once
#include <string>

namespace plk {

// The inputs of every mesh shader, at the locations GlesBackend feeds: the vertex's position,
// normal, uv and shade, then its instance's model matrix, normal matrix and colour. A shader's
// source is its version line, these, then its own text.
inline constexpr char kMeshInputs[] = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in float aShade;
)";

inline std::string MeshShader(const char* body) {
  return std::string("#version 300 es\n") + kMeshInputs + body;
}

}  // namespace plk
