// The lit pass of GlesBackend: the shadow map, the lit meshes' program and the sky behind them.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GlCallCount.h"
#include "platform/render/GlesBackend.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshShaderInputs.h"
#include "platform/render/ProgramCache.h"

namespace plk {
namespace {

// One square map for the whole view: at 1080 x 2340 a texel covers about two pixels, which the
// filtered lookup below softens into a clean edge.
constexpr int kShadowSize = 1024;
// A smaller frame draws a smaller map, down to this, with texels as many of its pixels wide: the
// same shadow on screen for a quarter of the map's drawing at half the size (the map's pass is
// the dearest part of a frame on a software rasteriser).
constexpr int kSmallestShadowSize = 256;
constexpr float kPixelsPerTexel = 2.3f;

// The map's side for a frame of `size` pixels: a power of two.
int ShadowSizeFor(glm::ivec2 size) {
  const float longer = static_cast<float>(std::max(size.x, size.y));
  int side = kSmallestShadowSize;
  while (side < kShadowSize && static_cast<float>(side) * kPixelsPerTexel < longer) side *= 2;
  return side;
}
// Casters up to this far toward the light from the view's slab still throw their shadows into it
// (a piece high above the view, a wall's top when the light comes in low).
constexpr float kCasterReach = 30.0f;
// The footprint's width is rounded up to this, so that it keeps one size while the camera moves
// and the texel grid stays put: shadow edges then do not crawl as the course scrolls.
constexpr float kFootprintStep = 0.5f;
// The longest a frame waits for its shadow map (see DrawShadowMap): a stalled driver costs a
// frame's shadows at worst, never the game.
constexpr GLuint64 kMapWaitNanoseconds = 100'000'000;

const char* kLitVertex = R"(uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uLightDirection;
uniform float uAmbient;
uniform vec4 uUvRect;
uniform vec3 uEye;
uniform vec3 uForward;
uniform float uShadowTexel;
out vec4 vColor;
out vec2 vUv;
out vec3 vShadow;
out float vDiffuse;
out float vDepth;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * world;
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vDiffuse = (1.0 - uAmbient) * max(dot(n, -uLightDirection), 0.0);
  // Looked up a texel and a half off the surface, toward its outside: a face never shadows itself.
  vec4 s = uLightViewProjection * vec4(world.xyz + n * (1.5 * uShadowTexel), 1.0);
  vShadow = s.xyz * 0.5 + 0.5;
  vDepth = dot(world.xyz - uEye, uForward);
  vColor = vec4(clamp(iColor.rgb, 0.0, 1.0) * aShade, clamp(iColor.a, 0.0, 1.0));
  vUv = uUvRect.xy + aUv * uUvRect.zw;
}
)";

const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec4 vColor;
in vec2 vUv;
in vec3 vShadow;
in float vDiffuse;
in float vDepth;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uAmbient;
uniform float uShadows;
uniform float uShadowTexel;
uniform vec3 uFog;      // near, far, most
uniform vec2 uContact;  // height, shade at the bottom edge
uniform vec3 uSkyBottom;
uniform vec3 uSkyTop;
uniform float uInvHeight;
out vec4 fragColor;
void main() {
  float light = 1.0;
  // One filtered tap: the 2 x 2 texels round it compared and blended, an edge a texel soft.
  if (uShadows > 0.5 && vDiffuse > 0.0) light = texture(uShadowMap, vShadow);
  float t = gl_FragCoord.y * uInvHeight;
  float ground = mix(uContact.y, 1.0, smoothstep(0.0, uContact.x, t));
  vec4 c = vColor * texture(uTexture, vUv);
  vec3 shaded = c.rgb * (uAmbient + vDiffuse * light) * ground;
  float fog = uFog.z * clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
  fragColor = vec4(mix(shaded, mix(uSkyBottom, uSkyTop, t), fog), c.a);
}
)";

const char* kShadowVertex = R"(
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

const char* kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

glm::vec3 SkyTop(const ViewPass& pass) {
  return glm::mix(glm::vec3(pass.clearColor), glm::vec3(1.0f), pass.atmosphere.skyLift);
}

// The light's view of the slab of the camera's view between the shadow depths, from above its
// highest casters.
glm::mat4 LightViewProjection(const ViewPass& pass, int mapSize, float& texelSize) {
  const Atmosphere& a = pass.atmosphere;
  const glm::vec3 dir = pass.lightDirection;
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0, 1, 0);
  const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), dir, up);
  const glm::mat4 toWorld = glm::inverse(pass.viewProjection);
  glm::vec3 lo(FLT_MAX), hi(-FLT_MAX);
  for (const float x : {-1.0f, 1.0f})
    for (const float y : {-1.0f, 1.0f}) {
      const glm::vec4 n = toWorld * glm::vec4(x, y, -1.0f, 1.0f);
      const glm::vec4 f = toWorld * glm::vec4(x, y, 1.0f, 1.0f);
      const glm::vec3 pn = glm::vec3(n) / n.w, pf = glm::vec3(f) / f.w;
      const float dn = glm::dot(pn - pass.eye, pass.forward);
      const float df = glm::dot(pf - pass.eye, pass.forward);
      for (const float depth : {a.shadowNear, a.shadowFar}) {
        const glm::vec3 p = glm::mix(pn, pf, (depth - dn) / (df - dn));
        const glm::vec3 q = glm::vec3(lightView * glm::vec4(p, 1.0f));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
      }
    }
  const glm::vec2 extent =
      glm::ceil((glm::vec2(hi) - glm::vec2(lo)) / kFootprintStep) * kFootprintStep;
  const glm::vec2 texel = extent / static_cast<float>(mapSize);
  const glm::vec2 origin = glm::floor(glm::vec2(lo) / texel) * texel;
  texelSize = std::max(texel.x, texel.y);
  // The light looks down its eye space's -z: toward the light is +z.
  const glm::mat4 projection = glm::ortho(origin.x, origin.x + extent.x, origin.y,
                                          origin.y + extent.y, -(hi.z + kCasterReach), -lo.z);
  return projection * lightView;
}

}  // namespace

bool GlesBackend::InitLighting(ProgramCache& programs, std::string& error) {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  waitForShadowMap_ = DrawsInSoftware(renderer ? renderer : "");
  lit_.id = programs.Link("lit", MeshShader(kLitVertex).c_str(), kLitFragment, error);
  shadowProgram_ =
      programs.Link("shadow", MeshShader(kShadowVertex).c_str(), kShadowFragment, error);
  if (!lit_.id || !shadowProgram_) return false;
  const auto at = [this](const char* name, uint8_t size) { return Locate(lit_.id, name, size); };
  lit_.viewProjection = at("uViewProjection", 16);
  lit_.lightViewProjection = at("uLightViewProjection", 16);
  lit_.light = at("uLightDirection", 3);
  lit_.ambient = at("uAmbient", 1);
  lit_.uvRect = at("uUvRect", 4);
  lit_.eye = at("uEye", 3);
  lit_.forward = at("uForward", 3);
  lit_.fog = at("uFog", 3);
  lit_.contact = at("uContact", 2);
  lit_.skyBottom = at("uSkyBottom", 3);
  lit_.skyTop = at("uSkyTop", 3);
  lit_.invHeight = at("uInvHeight", 1);
  lit_.shadows = at("uShadows", 1);
  lit_.shadowTexel = at("uShadowTexel", 1);
  glUseProgram(lit_.id);
  glUniform1i(glGetUniformLocation(lit_.id, "uTexture"), 0);
  glUniform1i(glGetUniformLocation(lit_.id, "uShadowMap"), 1);
  shadowViewProjection_ = Locate(shadowProgram_, "uViewProjection", 16);

  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  // Sized for the frame at its first draw: made at the largest size here, it would be cleared
  // and dropped again before a first frame of most sizes.
  shadowSize_ = kSmallestShadowSize;
  // The light's view is orthographic, so sixteen bits split its depth range evenly (the polygon
  // offset below counts in those steps), in half the memory of 24.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize_, shadowSize_, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  // Slopes facing the light at a glancing angle would otherwise shadow themselves in stripes.
  glPolygonOffset(1.5f, 2.0f);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) error = "the shadow map's framebuffer is incomplete";
  return complete;
}

void GlesBackend::FreeLighting() {
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowMap_) glDeleteTextures(1, &shadowMap_);
  for (const uint32_t p : {lit_.id, shadowProgram_})
    if (p) glDeleteProgram(p);
}

void GlesBackend::DrawShadowMap(const DrawList& list, const ViewPass& pass, glm::ivec2 size) {
  shadowsDrawn_ = false;
  if (!pass.atmosphere.shadows) return;
  if (const int side = ShadowSizeFor(size); side != shadowSize_) {
    shadowSize_ = side;
    BindTexture(1, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, side, side, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
  }
  lightViewProjection_ = LightViewProjection(pass, shadowSize_, shadowTexel_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  SetDepth(true, true);
  glClear(GL_DEPTH_BUFFER_BIT);
  SetBlend(BlendMode::Opaque);
  SetCull(false);
  glEnable(GL_POLYGON_OFFSET_FILL);
  UseProgram(shadowProgram_);
  Set(shadowViewProjection_, glm::value_ptr(lightViewProjection_));
  for (uint32_t i = pass.firstItem; i < pass.firstItem + pass.itemCount; ++i) {
    const DrawItem& item = list.items[i];
    if (item.kind != DrawItem::Kind::Meshes) continue;
    const MeshBatch& b = list.meshBatches[item.index];
    if (b.blend != BlendMode::Opaque || !b.lit) continue;
    GpuMesh& g = MeshFor(*b.mesh);
    BindInstances(g, b);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(b.instanceCount));
    ++stats_.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // A software rasteriser that meets the frame's draws reading the map while the map is still
  // being drawn cuts the frame into several passes over its tiles; waiting for the map once costs
  // it less (about 0.3 ms a frame at 540 x 1170). A GPU orders the two passes itself.
  const GLsync mapDrawn =
      waitForShadowMap_ ? glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0) : nullptr;
  glBindFramebuffer(GL_FRAMEBUFFER, DrawTarget());
  if (mapDrawn) {
    glClientWaitSync(mapDrawn, GL_SYNC_FLUSH_COMMANDS_BIT, kMapWaitNanoseconds);
    glDeleteSync(mapDrawn);
  }
  glViewport(0, 0, size.x, size.y);
  shadowsDrawn_ = true;
}

void GlesBackend::UseLit(const MeshBatch& b, const ViewPass& pass, glm::ivec2 size) {
  const Atmosphere& a = pass.atmosphere;
  UseProgram(lit_.id);
  Set(lit_.viewProjection, glm::value_ptr(pass.viewProjection));
  Set(lit_.lightViewProjection, glm::value_ptr(lightViewProjection_));
  Set(lit_.light, glm::value_ptr(pass.lightDirection));
  Set(lit_.ambient, pass.ambient);
  Set(lit_.uvRect, glm::value_ptr(b.uvRect));
  Set(lit_.eye, glm::value_ptr(pass.eye));
  Set(lit_.forward, glm::value_ptr(pass.forward));
  const glm::vec3 fog(a.fogNear, a.fogFar, a.fogMax);
  Set(lit_.fog, glm::value_ptr(fog));
  const glm::vec2 contact(a.contactHeight, a.contactShade);
  Set(lit_.contact, glm::value_ptr(contact));
  const glm::vec3 skyBottom(pass.clearColor), skyTop = SkyTop(pass);
  Set(lit_.skyBottom, glm::value_ptr(skyBottom));
  Set(lit_.skyTop, glm::value_ptr(skyTop));
  Set(lit_.invHeight, 1.0f / static_cast<float>(std::max(size.y, 1)));
  Set(lit_.shadows, shadowsDrawn_ ? 1.0f : 0.0f);
  Set(lit_.shadowTexel, shadowTexel_);
  BindTexture(1, shadowMap_);
}

void GlesBackend::KeepSkyForSmoothing(const ViewPass& pass) {
  smoothSky_[0] = glm::vec3(pass.clearColor);
  smoothSky_[1] = pass.atmosphere.skyLift > 0.0f ? SkyTop(pass) : smoothSky_[0];
}

void GlesBackend::DrawSky(const ViewPass& pass) {
  if (pass.atmosphere.skyLift <= 0.0f) return;
  static constexpr glm::mat4 kClipSpace{1.0f};
  static constexpr glm::vec4 kWholeUv{0.0f, 0.0f, 1.0f, 1.0f};
  const glm::vec4 bottom(glm::vec3(pass.clearColor), 1.0f), top(SkyTop(pass), 1.0f);
  // Corners in clip space at depth 1: behind everything, and the colour runs bottom to top as
  // the view's height does.
  const std::array<QuadVertex, 6> corners{{{{-1.0f, -1.0f, 1.0f}, {}, bottom},
                                           {{1.0f, -1.0f, 1.0f}, {}, bottom},
                                           {{1.0f, 1.0f, 1.0f}, {}, top},
                                           {{-1.0f, -1.0f, 1.0f}, {}, bottom},
                                           {{1.0f, 1.0f, 1.0f}, {}, top},
                                           {{-1.0f, 1.0f, 1.0f}, {}, top}}};
  BindVertexArray(skyVao_);
  if (corners != skyVertices_) {
    skyVertices_ = corners;
    BindArrayBuffer(skyBuffer_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof skyVertices_, skyVertices_.data());
  }
  UseProgram(program_.id);
  Set(program_.viewProjection, glm::value_ptr(kClipSpace));
  Set(program_.uvRect, glm::value_ptr(kWholeUv));
  Set(program_.overlay, 0.0f);
  Set(program_.folded, 0.0f);
  // In the opaque unlit meshes' state (their white, depth written: 1 where it is 1 already), so
  // the sky needs no shader variant of its own.
  BindTexture(0, white_);
  SetBlend(BlendMode::Opaque);
  SetCull(false);
  SetDepth(true, true);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(skyVertices_.size()));
  ++stats_.drawCalls;
}

}  // namespace plk
