#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <glm/mat4x4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/EglContext.h"
#include "platform/render/RenderBackend.h"

namespace plk {

class Mesh;
class ProgramCache;
class Texture;

// Draws frames with OpenGL ES 3.0: instanced meshes with one directional light and its shadow
// map, fog toward a gradient sky (see Atmosphere), textured triangles for sprites and the UI.
// Meshes and textures are uploaded on first use; a texture again only when its version changes. GPU
// copies of resources whose last owner is gone are freed every few hundred frames. Edges are
// smoothed the cheaper way the context allows: drawn with several samples a pixel straight into the
// frame where it offers them (a multisampled window, as phones' tiled GPUs give for little), else
// one sample a pixel into a texture whose world edges a full-screen pass smooths before the UI is
// drawn over it.
class GlesBackend final : public RenderBackend {
 public:
  enum class Target : uint8_t {
    Window,     // the current context's default framebuffer (an SDL window's back buffer)
    Offscreen,  // a framebuffer object of the frame's size
  };
  enum class Smoothing : uint8_t {
    Multisample,  // several samples a pixel, resolved as the frame is shown or captured
    PostPass,     // one sample a pixel, the world's edges smoothed by a full-screen pass
  };
  // Samples a pixel asked for where multisampling is used.
  static constexpr int kSamples = 4;
  // The smoothing that costs least on the device `renderer` (GL_RENDERER) names.
  static Smoothing SmoothingFor(std::string_view renderer);
  // Whether `renderer` (GL_RENDERER) rasterises on the CPU.
  static bool DrawsInSoftware(std::string_view renderer);

  // Needs a current GLES 3.0 context, or `context`, which it then owns and keeps current.
  // Null with a one-line reason when the context is unusable. A `programFolder` keeps the linked
  // shader programs for the next launch (see ProgramCache).
  static std::unique_ptr<GlesBackend> Create(Target target, std::string& error,
                                             std::unique_ptr<EglContext> context = nullptr,
                                             const std::filesystem::path& programFolder = {});
  // Its own EGL context, drawing offscreen: headless screenshots and benchmarks. Multisampled
  // unless `smoothing` asks for the post pass or the context offers too few samples.
  static std::unique_ptr<GlesBackend> CreateOffscreen(std::string& error,
                                                      Smoothing smoothing = Smoothing::Multisample);
  ~GlesBackend() override;

  bool NeedsGeometry() const override { return true; }
  void Render(const DrawList& list, glm::ivec2 size) override;
  bool Capture(RgbImage& out, std::string& error) override;
  void Finish() override;
  const RenderStats& Stats() const override { return stats_; }
  Smoothing GetSmoothing() const { return smoothing_; }

 private:
  struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    uint32_t vao = 0, vbo = 0, ibo = 0;
    int32_t indexCount = 0;
    // Where the VAO's instance inputs point into the instance buffer: pointed again only when a
    // batch's instances start elsewhere.
    size_t instanceBase = SIZE_MAX;
  };
  struct GpuTexture {
    std::weak_ptr<const Texture> owner;
    uint32_t id = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
  };
  // A float uniform and the value it holds, so a value already there is not set again. A program
  // keeps its uniforms between frames and nothing else sets these.
  struct Uniform {
    int32_t location = -1;
    uint8_t size = 0;  // floats: 1 to 4, or 16 for a matrix
    bool known = false;
    float value[16] = {};
  };
  struct Program {
    uint32_t id = 0;
    Uniform viewProjection, overlay, uvRect, folded;
  };
  // Lit meshes: per-pixel shadows, fog toward the sky and the ground's darkening.
  struct LitProgram {
    uint32_t id = 0;
    Uniform viewProjection, lightViewProjection, light, ambient, uvRect, eye, forward, fog, contact,
        skyBottom, skyTop, invHeight, shadows, shadowTexel;
  };
  // The GL state the frame's draws set, so what is already set is not set again. Unknown at the
  // start of each frame: other code (a benchmark's floor, the edge smoothing) draws in the same
  // context between frames.
  struct StateCache {
    static constexpr uint32_t kUnknown = UINT32_MAX;
    uint32_t program = kUnknown, vao = kUnknown, arrayBuffer = kUnknown, activeUnit = kUnknown;
    uint32_t textures[2] = {kUnknown, kUnknown};
    uint32_t blend = kUnknown;  // a BlendMode
    uint32_t depthTest = kUnknown, depthWrite = kUnknown, cull = kUnknown;
  };

  GlesBackend() = default;
  bool Init(Target target, Smoothing smoothing, const std::filesystem::path& programFolder,
            std::string& error);
  // Sizes the buffers drawn into, and the offscreen frame, to `size`.
  void EnsureTargets(glm::ivec2 size);
  // The framebuffer a frame's passes draw into.
  uint32_t DrawTarget() const;
  // Binds the frame shown or captured (the window's back buffer or the offscreen framebuffer).
  void BindFrameTarget();
  // Draws the world's texture onto the frame with its edges smoothed and `veil`'s colour mixed
  // over it by its alpha (0: none).
  void SmoothEdges(const glm::vec4& veil);
  GpuMesh& MeshFor(const Mesh& mesh);
  // Binds the texture's GL copy, uploading it if needed; `untextured` stands in for no texture.
  uint32_t TextureFor(const Texture* texture, uint32_t untextured);
  // Set through the state cache.
  void UseProgram(uint32_t program);
  void BindVertexArray(uint32_t vao);
  void BindArrayBuffer(uint32_t buffer);
  void BindTexture(uint32_t unit, uint32_t texture);
  void SetBlend(BlendMode blend);
  void SetDepth(bool test, bool write);
  void SetCull(bool cull);
  // `program`'s uniform `name` of `size` floats (16: a matrix).
  static Uniform Locate(uint32_t program, const char* name, uint8_t size);
  // Sets a uniform of the program in use to `u.size` floats from `value`, unless it holds them.
  void Set(Uniform& u, const float* value);
  void Set(Uniform& u, float value) { Set(u, &value); }
  // Grows a streamed buffer when needed and replaces its contents.
  void Stream(uint32_t buffer, size_t& capacity, const void* data, size_t bytes);
  void DrawMeshes(const MeshBatch& b, const ViewPass& pass, glm::ivec2 size);
  // Points the mesh's instance inputs at the batch's instances.
  void BindInstances(GpuMesh& g, const MeshBatch& b);
  // The lit pass's programs and the shadow map (GlesLighting.cpp).
  bool InitLighting(ProgramCache& programs, std::string& error);
  void FreeLighting();
  // The pass's opaque lit meshes into the shadow map, seen from the light; leaves the world's
  // framebuffer bound (DrawTarget).
  void DrawShadowMap(const DrawList& list, const ViewPass& pass, glm::ivec2 size);
  // The gradient behind the world, where the opaque meshes left the background.
  void DrawSky(const ViewPass& pass);
  // The pass's sky (its clear colour where it has none) for the smoothing to lay under the world.
  void KeepSkyForSmoothing(const ViewPass& pass);
  void UseLit(const MeshBatch& b, const ViewPass& pass, glm::ivec2 size);
  void DrawQuads(const QuadBatch& b, const ViewPass& pass);
  void Sweep();

  std::unique_ptr<EglContext> context_;
  Target target_ = Target::Window;
  Smoothing smoothing_ = Smoothing::PostPass;
  Program program_;  // unlit meshes and quads
  LitProgram lit_;
  uint32_t shadowProgram_ = 0;  // depth only, from the light
  Uniform shadowViewProjection_;
  // The sky: two triangles over the view on the far plane, their colours the gradient's.
  uint32_t skyVao_ = 0, skyBuffer_ = 0;
  std::array<QuadVertex, 6> skyVertices_{};  // as last sent
  uint32_t shadowFbo_ = 0, shadowMap_ = 0;
  int shadowSize_ = 0;  // the map's side in texels, chosen for the frame's size
  glm::mat4 lightViewProjection_{1.0f};
  float shadowTexel_ = 0.0f;   // world units a shadow texel covers
  bool shadowsDrawn_ = false;  // in this pass
  bool waitForShadowMap_ = false;
  uint32_t instanceBuffer_ = 0, quadBuffer_ = 0, quadVao_ = 0;
  size_t instanceCapacity_ = 0, quadCapacity_ = 0;
  uint32_t white_ = 0, quadWhite_ = 0;  // for untextured meshes and quads
  uint32_t fbo_ = 0, colorRb_ = 0;      // offscreen: the frame drawn
  // Offscreen and multisampled: the frame drawn, resolved into fbo_ after its last pass.
  uint32_t sampledFbo_ = 0, sampledColor_ = 0, sampledDepth_ = 0;
  uint32_t smoothProgram_ = 0;  // draws the world's texture with smoothed edges
  int32_t smoothVeil_ = -1;     // its uniform: the colour mixed over the frame
  int32_t smoothSkyBottom_ = -1, smoothSkyTop_ = -1;  // and the sky's gradient under the world
  glm::vec3 smoothSky_[2]{};                          // bottom and top, as kept for this frame
  // The world is drawn into a texture the smoothing reads, not copied out of the frame: a
  // software driver's first copy builds a blit pipeline that costs more than the whole pass.
  uint32_t worldFbo_ = 0;
  uint32_t worldFrame_ = 0;  // the world as drawn, for the smoothing to read
  uint32_t worldDepth_ = 0;  // the world's depth (offscreen, the frame's too)
  glm::ivec2 targetSize_{0, 0};
  glm::ivec2 lastSize_{0, 0};
  bool drewFrame_ = false;
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  std::vector<uint8_t> readback_;
  StateCache state_;
  RenderStats stats_;
};

}  // namespace plk
