#include "platform/render/GlesBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <utility>

#include "platform/render/GlCallCount.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshShaderInputs.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/ScreenCover.h"
#include "platform/render/Texture.h"

namespace plk {
namespace {

constexpr uint64_t kSweepInterval = 300;  // frames between frees of orphaned GPU copies
// Below this contrast between a pixel and its neighbours the edge smoothing leaves it as drawn, so
// flat faces and the background keep their exact colours.
constexpr float kEdgeContrast = 0.05f;

// Unlit meshes and the quads of sprites and the UI share one program, so the software renderer
// builds and keeps one set of shader variants. Quads feed only position, uv and colour; the other
// inputs hold the constants set in Init (an identity model) and leave their values exact. Lit
// meshes have their own program (GlesLighting.cpp).
const char* kVertex = R"(uniform mat4 uViewProjection;
uniform vec4 uUvRect;
uniform float uOverlay;
uniform float uFolded;
out vec4 vColor;
out vec2 vUv;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 p = uViewProjection * (model * vec4(aPosition, 1.0));
  // The UI lies in the camera's view plane wherever its nodes' z is: never clipped by depth.
  if (uOverlay > 0.5) p.z = 0.0;
  gl_Position = p;
  vec4 c = clamp(iColor, 0.0, 1.0);
  c.rgb *= aShade;
  // Folded: only the front layer of a see-through solid is drawn, as opaque as both layers were.
  c.a = mix(c.a, c.a * (2.0 - c.a), uFolded);
  vColor = c;
  vUv = uUvRect.xy + aUv * uUvRect.zw;
}
)";

// The texture multiplies the colour, so an untextured draw binds a white texel and keeps its
// colour unchanged.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = vColor * texture(uTexture, vUv);
}
)";

// The whole frame as one triangle, its corners from the vertex number (no vertex data).
const char* kSmoothVertex = R"(#version 300 es
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Smooths the stair steps along edges of the world as drawn: a pixel whose brightness and its four
// neighbours' differ takes half their mean, as several samples a pixel would have blended it;
// elsewhere the pixel is kept. Texels are fetched, not filtered: a software rasteriser compiles
// and runs a filtered lookup at several times the cost (this pass took 60 ms of LLVM at a first
// launch and 23 ms of a frame's work on llvmpipe with nine filtered lookups, 24 ms and 9.5 ms so).
// Costs one texture of the frame's size instead of a multisampled colour and depth buffer.
// The world leaves its background transparent and the sky's gradient is laid under each texel
// here: the sky's own pass over every pixel is one fill of the frame fewer. What was blended
// onto the background keeps its coverage in alpha, so it comes out as if blended onto the sky.
const char* kSmoothFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uFrame;
uniform float uContrast;
uniform vec4 uVeil;
uniform vec3 uSkyBottom;
uniform vec3 uSkyTop;
out vec4 fragColor;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uFrame, 0) - 1;
  // One row of the gradient is far below a level: the neighbours take this pixel's sky.
  vec3 sky = mix(uSkyBottom, uSkyTop, gl_FragCoord.y / float(last.y + 1));
  vec4 m = texelFetch(uFrame, p, 0);
  vec4 n = texelFetch(uFrame, min(p + ivec2(0, 1), last), 0);
  vec4 s = texelFetch(uFrame, max(p - ivec2(0, 1), ivec2(0)), 0);
  vec4 e = texelFetch(uFrame, min(p + ivec2(1, 0), last), 0);
  vec4 w = texelFetch(uFrame, max(p - ivec2(1, 0), ivec2(0)), 0);
  // A texel's brightness over the sky, less the sky's own, which every texel has alike and so
  // leaves the contrast as it is: one product a texel, the sky laid under only what is written.
  const vec3 kLuma = vec3(0.299, 0.587, 0.114);
  vec4 luma = vec4(kLuma, -dot(sky, kLuma));
  float lm = dot(m, luma), ln = dot(n, luma), ls = dot(s, luma), le = dot(e, luma),
        lw = dot(w, luma);
  float lo = min(lm, min(min(ln, ls), min(le, lw)));
  float hi = max(lm, max(max(ln, ls), max(le, lw)));
  vec3 c = m.rgb + sky * (1.0 - m.a);
  vec4 around = n + s + e + w;
  vec3 smoothed = mix(c, 0.25 * (around.rgb + sky * (4.0 - around.a)), 0.5);
  fragColor = vec4(mix(hi - lo < uContrast ? c : smoothed, uVeil.rgb, uVeil.a), 1.0);
}
)";

// With a buffer bound, GL reads the pointer argument of an attribute as a byte offset into that
// buffer.
void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

// Feeds `location` with `components` floats at `offset` in each vertex of `stride` bytes.
void FloatAttribute(GLuint location, GLint components, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, Offset(offset));
}

}  // namespace

namespace {

std::unique_ptr<GlesBackend> Failed(std::string& error, const char* why) {
  error = why;
  return nullptr;
}

}  // namespace

// A GPU, a phone's tiled one above all, resolves samples as it writes the frame out, for little.
// A software rasteriser pays for every sample: its multisampled shader variants are compiled at
// each launch (its disk cache keeps none of them; about 70 ms of a warm start), their colour and
// depth buffers take four times the memory (about 18 MB at 540 x 1170), and the post pass costs it
// less than that.
GlesBackend::Smoothing GlesBackend::SmoothingFor(std::string_view renderer) {
  return DrawsInSoftware(renderer) ? Smoothing::PostPass : Smoothing::Multisample;
}

bool GlesBackend::DrawsInSoftware(std::string_view renderer) {
  for (const std::string_view software :
       {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "swrast", "GDI Generic",
        "Microsoft Basic Render"})
    if (renderer.find(software) != std::string_view::npos) return true;
  return false;
}

std::unique_ptr<GlesBackend> GlesBackend::Create(Target target, std::string& error,
                                                 std::unique_ptr<EglContext> context,
                                                 const std::filesystem::path& programFolder) {
  std::unique_ptr<GlesBackend> b(new GlesBackend());
  b->context_ = std::move(context);
  if (b->context_ && !b->context_->MakeCurrent())
    return Failed(error, "cannot make the OpenGL ES context current");
  if (!b->Init(target, Smoothing::Multisample, programFolder, error)) return nullptr;
  return b;
}

std::unique_ptr<GlesBackend> GlesBackend::CreateOffscreen(std::string& error, Smoothing smoothing) {
  std::unique_ptr<GlesBackend> b(new GlesBackend());
  b->context_ = EglContext::CreateOffscreen(error);
  if (!b->context_) return nullptr;
  if (!b->Init(Target::Offscreen, smoothing, {}, error)) return nullptr;
  return b;
}

bool GlesBackend::Init(Target target, Smoothing smoothing,
                       const std::filesystem::path& programFolder, std::string& error) {
  target_ = target;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0;
  if (!version || std::sscanf(version, "OpenGL ES %d", &major) != 1 || major < 3) {
    error = std::string("OpenGL ES 3.0 is needed; the context offers ") +
            (version ? version : "nothing");
    return false;
  }
  // A window is multisampled or not as its context was made; offscreen, the framebuffers made here
  // take the samples the driver allows.
  GLint samples = 0;
  if (target == Target::Window) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &samples);
  } else if (smoothing == Smoothing::Multisample) {
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
  }
  smoothing_ = samples >= 2 ? Smoothing::Multisample : Smoothing::PostPass;
  ProgramCache programs(programFolder);
  program_.id = programs.Link("scene", MeshShader(kVertex).c_str(), kFragment, error);
  if (!program_.id || !InitLighting(programs, error)) return false;
  if (smoothing_ == Smoothing::PostPass) {
    smoothProgram_ = programs.Link("smooth", kSmoothVertex, kSmoothFragment, error);
    if (!smoothProgram_) return false;
    glUseProgram(smoothProgram_);
    glUniform1i(glGetUniformLocation(smoothProgram_, "uFrame"), 0);
    glUniform1f(glGetUniformLocation(smoothProgram_, "uContrast"), kEdgeContrast);
    smoothVeil_ = glGetUniformLocation(smoothProgram_, "uVeil");
    smoothSkyBottom_ = glGetUniformLocation(smoothProgram_, "uSkyBottom");
    smoothSkyTop_ = glGetUniformLocation(smoothProgram_, "uSkyTop");
  }
  program_.viewProjection = Locate(program_.id, "uViewProjection", 16);
  program_.overlay = Locate(program_.id, "uOverlay", 1);
  program_.uvRect = Locate(program_.id, "uUvRect", 4);
  program_.folded = Locate(program_.id, "uFolded", 1);
  glUseProgram(program_.id);
  glUniform1i(glGetUniformLocation(program_.id, "uTexture"), 0);
  // What a quad's vertex lacks: placed as given, unshaded, and its own colour is per vertex.
  glVertexAttrib1f(11, 1.0f);
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttrib4f(3 + i, i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f,
                     i == 3 ? 1.0f : 0.0f);
  for (GLuint i = 0; i < 3; ++i)
    glVertexAttrib3f(7 + i, i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f);

  glGenBuffers(1, &instanceBuffer_);
  // The sky is drawn as quads are, through their program and vertex layout: a software rasteriser
  // compiles shader and triangle set-up variants for each program and layout at a launch.
  for (const auto& [vao, buffer] :
       {std::pair{&quadVao_, &quadBuffer_}, std::pair{&skyVao_, &skyBuffer_}}) {
    glGenBuffers(1, buffer);
    glGenVertexArrays(1, vao);
    glBindVertexArray(*vao);
    glBindBuffer(GL_ARRAY_BUFFER, *buffer);
    const GLsizei stride = sizeof(QuadVertex);
    FloatAttribute(0, 3, stride, offsetof(QuadVertex, position));
    FloatAttribute(2, 2, stride, offsetof(QuadVertex, uv));
    FloatAttribute(10, 4, stride, offsetof(QuadVertex, color));
  }
  glBindBuffer(GL_ARRAY_BUFFER, skyBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof skyVertices_, nullptr, GL_DYNAMIC_DRAW);
  glBindVertexArray(0);

  // Untextured draws sample a white texture set up as the textures drawn beside them are, so they
  // need no shader variant of their own: a software rasteriser makes one for each sampler state,
  // and tells apart textures whose sides are powers of two. Meshes' textures are (a 1 x 1 white
  // for meshes), the labels' and the UI's mostly not (a 3 x 3 white for quads).
  std::array<uint8_t, 3 * 3 * 4> white;
  white.fill(255);
  for (const auto& [texture, side] : {std::pair{&white_, 1}, std::pair{&quadWhite_, 3}}) {
    glGenTextures(1, texture);
    glBindTexture(GL_TEXTURE_2D, *texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 white.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }

  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Every program is linked: the compiler's built-in functions, which the driver builds at the
  // first compile and keeps while the context lives (about 6 MB on Mesa), are let go (0.6 ms).
  glReleaseShaderCompiler();
  if (glGetError() != GL_NO_ERROR) {
    error = "OpenGL ES set-up failed";
    return false;
  }
  return true;
}

GlesBackend::~GlesBackend() {
  if (context_) context_->MakeCurrent();
  for (auto& [serial, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [serial, t] : textures_) glDeleteTextures(1, &t.id);
  if (white_) glDeleteTextures(1, &white_);
  if (quadWhite_) glDeleteTextures(1, &quadWhite_);
  if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
  if (quadBuffer_) glDeleteBuffers(1, &quadBuffer_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (skyBuffer_) glDeleteBuffers(1, &skyBuffer_);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (worldFbo_) glDeleteFramebuffers(1, &worldFbo_);
  if (worldDepth_) glDeleteRenderbuffers(1, &worldDepth_);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
  if (worldFrame_) glDeleteTextures(1, &worldFrame_);
  if (sampledFbo_) glDeleteFramebuffers(1, &sampledFbo_);
  if (sampledColor_) glDeleteRenderbuffers(1, &sampledColor_);
  if (sampledDepth_) glDeleteRenderbuffers(1, &sampledDepth_);
  if (smoothProgram_) glDeleteProgram(smoothProgram_);
  if (program_.id) glDeleteProgram(program_.id);
  FreeLighting();
}

namespace {

// Gives `buffer` storage of `format` at `size`, multisampled when `samples` is above 1, and
// attaches it to the bound framebuffer.
void Attach(GLuint buffer, GLenum attachment, GLenum format, int samples, glm::ivec2 size) {
  glBindRenderbuffer(GL_RENDERBUFFER, buffer);
  if (samples > 1)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
}

}  // namespace

void GlesBackend::EnsureTargets(glm::ivec2 size) {
  if (size == targetSize_) return;
  targetSize_ = size;
  const bool offscreen = target_ == Target::Offscreen;
  if (offscreen && !fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colorRb_);
  }
  if (smoothing_ == Smoothing::Multisample) {
    // A window draws into its own multisampled back buffer and needs nothing of ours.
    if (!offscreen) return;
    if (!sampledFbo_) {
      glGenFramebuffers(1, &sampledFbo_);
      glGenRenderbuffers(1, &sampledColor_);
      glGenRenderbuffers(1, &sampledDepth_);
    }
    GLint samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    samples = std::min(samples, kSamples);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    Attach(colorRb_, GL_COLOR_ATTACHMENT0, GL_RGBA8, 1, size);
    glBindFramebuffer(GL_FRAMEBUFFER, sampledFbo_);
    Attach(sampledColor_, GL_COLOR_ATTACHMENT0, GL_RGBA8, samples, size);
    Attach(sampledDepth_, GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, samples, size);
    return;
  }
  if (!worldFbo_) {
    glGenFramebuffers(1, &worldFbo_);
    glGenTextures(1, &worldFrame_);
    glGenRenderbuffers(1, &worldDepth_);
  }
  glBindTexture(GL_TEXTURE_2D, worldFrame_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, worldFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, worldFrame_, 0);
  // Sixteen bits tell apart depths 0.005 apart at the course's 10 units from the camera (near
  // plane 0.3), in half the memory of 24 (1.3 MB less at 540 x 1170).
  Attach(worldDepth_, GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT16, 1, size);
  // Offscreen, the world and the frame share one depth buffer, so what is drawn after the
  // smoothing meets the world's depths as it would in a single target.
  if (offscreen) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    Attach(colorRb_, GL_COLOR_ATTACHMENT0, GL_RGBA8, 1, size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, worldDepth_);
  }
}

uint32_t GlesBackend::DrawTarget() const {
  if (smoothing_ == Smoothing::PostPass) return worldFbo_;
  return target_ == Target::Window ? 0 : sampledFbo_;
}

// Framebuffer 0 is the window's. Offscreen, fbo_ holds the finished frame, which Capture reads.
void GlesBackend::BindFrameTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, target_ == Target::Window ? 0 : fbo_);
}

void GlesBackend::SmoothEdges(const glm::vec4& veil) {
  BindFrameTarget();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, worldFrame_);
  glUseProgram(smoothProgram_);
  glUniform4fv(smoothVeil_, 1, glm::value_ptr(veil));
  glUniform3fv(smoothSkyBottom_, 1, glm::value_ptr(smoothSky_[0]));
  glUniform3fv(smoothSkyTop_, 1, glm::value_ptr(smoothSky_[1]));
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

GlesBackend::GpuMesh& GlesBackend::MeshFor(const Mesh& mesh) {
  auto it = meshes_.find(mesh.Serial());
  if (it != meshes_.end()) return it->second;
  GpuMesh g;
  g.owner = mesh.weak_from_this();
  assert(!g.owner.expired() && "meshes are shared through shared_ptr");
  g.indexCount = static_cast<int32_t>(mesh.Indices().size());
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  BindVertexArray(g.vao);
  BindArrayBuffer(g.vbo);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
               mesh.Vertices().data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  FloatAttribute(0, 3, stride, offsetof(MeshVertex, position));
  FloatAttribute(1, 3, stride, offsetof(MeshVertex, normal));
  FloatAttribute(2, 2, stride, offsetof(MeshVertex, uv));
  FloatAttribute(11, 1, stride, offsetof(MeshVertex, shade));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint16_t)),
               mesh.Indices().data(), GL_STATIC_DRAW);
  for (GLuint loc = 3; loc <= 10; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  ++stats_.meshUploads;
  return meshes_.emplace(mesh.Serial(), g).first->second;
}

uint32_t GlesBackend::TextureFor(const Texture* texture, uint32_t untextured) {
  if (!texture) return untextured;
  GpuTexture& g = textures_[texture->Serial()];
  if (!g.id) {
    g.owner = texture->weak_from_this();
    assert(!g.owner.expired() && "textures are shared through shared_ptr");
    glGenTextures(1, &g.id);
  }
  if (g.version == texture->Version()) return g.id;
  BindTexture(0, g.id);
  const bool resized = g.width != texture->Width() || g.height != texture->Height();
  if (resized || !g.version || texture->Mipmaps()) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->Pixels());
    // The texture's own levels: no mip pass on the GPU.
    for (int level = 1; level <= texture->MipLevels(); ++level) {
      const glm::ivec2 size = texture->MipSize(level);
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   texture->MipPixels(level));
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    texture->Mipmaps() ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->Width(), texture->Height(), GL_RGBA,
                    GL_UNSIGNED_BYTE, texture->Pixels());
  }
  // The GL copy is the one kept; a painted texture paints again should anything ask later.
  texture->Release();
  g.width = texture->Width();
  g.height = texture->Height();
  g.version = texture->Version();
  ++stats_.textureUploads;
  return g.id;
}

GlesBackend::Uniform GlesBackend::Locate(uint32_t program, const char* name, uint8_t size) {
  Uniform u;
  u.location = glGetUniformLocation(program, name);
  u.size = size;
  return u;
}

void GlesBackend::Set(Uniform& u, const float* value) {
  const size_t bytes = u.size * sizeof(float);
  if (u.known && std::memcmp(u.value, value, bytes) == 0) return;
  std::memcpy(u.value, value, bytes);
  u.known = true;
  switch (u.size) {
    case 1:
      glUniform1fv(u.location, 1, value);
      break;
    case 2:
      glUniform2fv(u.location, 1, value);
      break;
    case 3:
      glUniform3fv(u.location, 1, value);
      break;
    case 4:
      glUniform4fv(u.location, 1, value);
      break;
    default:
      glUniformMatrix4fv(u.location, 1, GL_FALSE, value);
      break;
  }
}

void GlesBackend::UseProgram(uint32_t program) {
  if (state_.program == program) return;
  state_.program = program;
  glUseProgram(program);
}

void GlesBackend::BindVertexArray(uint32_t vao) {
  if (state_.vao == vao) return;
  state_.vao = vao;
  glBindVertexArray(vao);
}

void GlesBackend::BindArrayBuffer(uint32_t buffer) {
  if (state_.arrayBuffer == buffer) return;
  state_.arrayBuffer = buffer;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void GlesBackend::BindTexture(uint32_t unit, uint32_t texture) {
  if (state_.textures[unit] == texture) return;
  state_.textures[unit] = texture;
  if (state_.activeUnit != unit) {
    state_.activeUnit = unit;
    glActiveTexture(GL_TEXTURE0 + unit);
  }
  glBindTexture(GL_TEXTURE_2D, texture);
}

void GlesBackend::SetBlend(BlendMode blend) {
  const auto mode = static_cast<uint32_t>(blend);
  if (state_.blend == mode) return;
  const bool wasBlending = state_.blend != StateCache::kUnknown &&
                           state_.blend != static_cast<uint32_t>(BlendMode::Opaque);
  state_.blend = mode;
  if (blend == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    return;
  }
  if (!wasBlending) glEnable(GL_BLEND);
  if (blend == BlendMode::Additive)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlesBackend::SetDepth(bool test, bool write) {
  if (state_.depthTest != static_cast<uint32_t>(test)) {
    state_.depthTest = test;
    if (test)
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
  }
  if (state_.depthWrite != static_cast<uint32_t>(write)) {
    state_.depthWrite = write;
    glDepthMask(write ? GL_TRUE : GL_FALSE);
  }
}

void GlesBackend::SetCull(bool cull) {
  if (state_.cull == static_cast<uint32_t>(cull)) return;
  state_.cull = cull;
  if (cull)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);
}

void GlesBackend::Stream(uint32_t buffer, size_t& capacity, const void* data, size_t bytes) {
  if (!bytes) return;
  BindArrayBuffer(buffer);
  if (bytes > capacity) {
    capacity = bytes * 3 / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GlesBackend::BindInstances(GpuMesh& g, const MeshBatch& b) {
  BindVertexArray(g.vao);
  const size_t base = static_cast<size_t>(b.firstInstance) * sizeof(MeshInstance);
  if (g.instanceBase == base) return;
  g.instanceBase = base;
  BindArrayBuffer(instanceBuffer_);
  const GLsizei stride = sizeof(MeshInstance);
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, model) + i * sizeof(glm::vec4)));
  for (GLuint i = 0; i < 3; ++i)
    glVertexAttribPointer(7 + i, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, normal) + i * sizeof(glm::vec3)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(base + offsetof(MeshInstance, color)));
}

void GlesBackend::DrawMeshes(const MeshBatch& b, const ViewPass& pass, glm::ivec2 size) {
  GpuMesh& g = MeshFor(*b.mesh);
  const bool opaque = b.blend == BlendMode::Opaque;
  // An unlit see-through solid covers each of its pixels with a back and a front face of one
  // colour: drawing the front alone, as opaque as the two layers together, looks the same and
  // halves the blended pixels a software rasteriser works through.
  const bool folded = b.blend == BlendMode::Alpha && !b.lit && b.mesh->Closed();
  if (b.lit) {
    UseLit(b, pass, size);
  } else {
    UseProgram(program_.id);
    Set(program_.viewProjection, glm::value_ptr(pass.viewProjection));
    Set(program_.uvRect, glm::value_ptr(b.uvRect));
    Set(program_.overlay, 0.0f);
    Set(program_.folded, folded ? 1.0f : 0.0f);
  }
  BindTexture(0, TextureFor(b.texture, white_));
  SetBlend(b.blend);
  SetDepth(true, opaque);
  // A see-through lit solid (a fading shard) shows its front as the whole part did: its back
  // faces, in the shade, would darken it. Other blended meshes are mostly particle quads that may
  // turn their back to the camera.
  SetCull(opaque || folded || (b.lit && b.mesh->Closed()));
  BindInstances(g, b);
  glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(b.instanceCount));
  ++stats_.drawCalls;
}

void GlesBackend::DrawQuads(const QuadBatch& b, const ViewPass& pass) {
  static constexpr glm::vec4 kWholeUv{0.0f, 0.0f, 1.0f, 1.0f};
  UseProgram(program_.id);
  const glm::mat4& viewProjection = b.overlay ? pass.overlayViewProjection : pass.viewProjection;
  Set(program_.viewProjection, glm::value_ptr(viewProjection));
  Set(program_.uvRect, glm::value_ptr(kWholeUv));
  Set(program_.overlay, b.overlay ? 1.0f : 0.0f);
  Set(program_.folded, 0.0f);
  BindTexture(0, TextureFor(b.texture, quadWhite_));
  SetBlend(b.blend);
  SetCull(false);
  // The UI is drawn over everything before it.
  SetDepth(!b.overlay, false);
  BindVertexArray(quadVao_);
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex),
               static_cast<GLsizei>(b.vertexCount));
  ++stats_.drawCalls;
}

void GlesBackend::Render(const DrawList& list, glm::ivec2 size) {
  if (context_) context_->MakeCurrent();
  const uint64_t callsBefore = gGlCalls;
  state_ = StateCache{};
  EnsureTargets(size);
  glBindFramebuffer(GL_FRAMEBUFFER, DrawTarget());
  glViewport(0, 0, size.x, size.y);
  glFrontFace(GL_CW);  // the view mirrors z, so outward faces wind clockwise on screen
  glCullFace(GL_BACK);
  glDepthFunc(GL_LEQUAL);
  stats_.drawCalls = 0;
  // Multisampled, nothing is left to smooth.
  bool smoothed = smoothing_ == Smoothing::Multisample;

  Stream(instanceBuffer_, instanceCapacity_, list.instances.data(),
         list.instances.size() * sizeof(MeshInstance));
  Stream(quadBuffer_, quadCapacity_, list.vertices.data(),
         list.vertices.size() * sizeof(QuadVertex));

  for (size_t p = 0; p < list.passes.size(); ++p) {
    const ViewPass& pass = list.passes[p];
    DrawShadowMap(list, pass, size);
    SetDepth(true, true);
    // The background still to be smoothed is left transparent, its sky laid under it then.
    const bool clears = pass.clearColorBuffer || p == 0;
    const bool skyInSmoothing = clears && !smoothed;
    if (skyInSmoothing) {
      KeepSkyForSmoothing(pass);
      glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    } else {
      glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, 1.0f);
    }
    glClear(clears ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    bool skyDrawn = skyInSmoothing;
    for (uint32_t i = pass.firstItem; i < pass.firstItem + pass.itemCount; ++i) {
      const DrawItem& item = list.items[i];
      const bool opaqueMeshes = item.kind == DrawItem::Kind::Meshes &&
                                list.meshBatches[item.index].blend == BlendMode::Opaque;
      // After the opaque meshes, so the sky fills only the background they left.
      if (!opaqueMeshes && !skyDrawn) {
        DrawSky(pass);
        skyDrawn = true;
      }
      if (item.kind == DrawItem::Kind::Meshes) {
        DrawMeshes(list.meshBatches[item.index], pass, size);
        continue;
      }
      QuadBatch quads = list.quadBatches[item.index];
      // The UI's own edges are drawn soft already: the world is smoothed before it comes. A cover
      // of one colour over the whole screen first (a menu's dimmed background) is mixed in as the
      // smoothing pass writes each pixel, instead of blending every pixel once more.
      if (quads.overlay && !smoothed) {
        const std::optional<glm::vec4> veil = ScreenCover(list, quads, quads.firstVertex, pass);
        SmoothEdges(veil.value_or(glm::vec4(0.0f)));
        state_ = StateCache{};
        smoothed = true;
        if (veil) {
          quads.firstVertex += kCoverVertices;
          quads.vertexCount -= kCoverVertices;
        }
      }
      if (quads.vertexCount > 0) DrawQuads(quads, pass);
    }
    if (!skyDrawn) DrawSky(pass);
  }
  if (!smoothed) SmoothEdges(glm::vec4(0.0f));
  if (smoothing_ == Smoothing::Multisample && target_ == Target::Offscreen) {
    // The samples resolved into the frame read back, as a window's are when it is shown.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sampledFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  BindVertexArray(0);
  lastSize_ = size;
  drewFrame_ = true;
  stats_.glCalls = static_cast<uint32_t>(gGlCalls - callsBefore);
  if (++stats_.frames % kSweepInterval == 0) Sweep();
}

void GlesBackend::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      // erase returns the next entry, so the iterator advances here or in the other branch, not in
      // both.
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Fills out with the last frame as tightly packed RGB; on failure it sets error and leaves out
// untouched. For a window it reads the back buffer, whose contents are undefined once the buffers
// have been swapped, so capture before the swap.
bool GlesBackend::Capture(RgbImage& out, std::string& error) {
  if (!drewFrame_) {
    error = "no frame has been drawn yet";
    return false;
  }
  if (context_) context_->MakeCurrent();
  BindFrameTarget();
  const int w = lastSize_.x, h = lastSize_.y;
  // Widened to size_t before multiplying, so the byte count is not computed in int. Four bytes a
  // pixel also keep rows at the pack alignment of 4, without padding.
  readback_.resize(static_cast<size_t>(w) * h * 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, readback_.data());
  if (glGetError() != GL_NO_ERROR) {
    error = "reading the frame back failed";
    return false;
  }
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<size_t>(w) * h * 3);
  // GL's rows run bottom-up; the image's top-down.
  for (int y = 0; y < h; ++y) {
    // In a frame 4 rows high, image row 0 comes from GL row 3 and row 3 from GL row 0. Source
    // pixels are 4 bytes and target pixels 3, as alpha is dropped.
    const uint8_t* src = &readback_[static_cast<size_t>(h - 1 - y) * w * 4];
    uint8_t* dst = &out.pixels[static_cast<size_t>(y) * w * 3];
    for (int x = 0; x < w; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  return true;
}

// Blocks until the GPU has completed the commands issued so far.
void GlesBackend::Finish() {
  if (context_) context_->MakeCurrent();
  glFinish();
}

}  // namespace plk
