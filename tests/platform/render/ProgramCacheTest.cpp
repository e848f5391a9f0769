/*
 * Links a small program through the cache on an offscreen context, draws with it, and checks both
 * the pixel and whether the program was compiled or loaded from its kept file. Drawing deletes the
 * program afterwards, so a second draw has to go through the cache again. The tests vary what lies
 * in the folder between draws: an intact copy, a damaged one, or no folder at all. Expectations
 * about kept copies apply only where the driver offers program binaries.
 */
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/CacheFile.h"
#include "platform/render/EglContext.h"
#include "platform/render/ProgramCache.h"
#include "tests/support/CacheDamage.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

using testing_support::CacheDamages;
using testing_support::TempDir;

// One triangle over the whole target, in the colour of its uniform.
const char* kVertex = R"(#version 300 es
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";
const char* kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

class ProgramCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    context_ = EglContext::CreateOffscreen(error);
    // Skipping here keeps the test body from running, but TearDown still runs, hence its check for
    // a context.
    if (!context_) GTEST_SKIP() << "no offscreen OpenGL ES here: " << error;
    GLint formats = 0;
    // OpenGL ES 3.0 lets a driver report zero formats, in which case there is no binary to keep.
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    offersBinaries_ = formats > 0;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 4, 4);
    // The framebuffer and viewport stay bound for the whole test; Draw relies on them and binds no
    // target itself.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glViewport(0, 0, 4, 4);
  }
  void TearDown() override {
    if (!context_) return;
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &colour_);
  }

  // Links the program through `cache` and draws with it: the pixel it leaves, and how it came.
  std::array<uint8_t, 4> Draw(ProgramCache& cache, ProgramCache::Source& source) {
    std::string error;
    const GLuint program = cache.Link("flat", kVertex, kFragment, error);
    EXPECT_NE(program, 0u) << error;
    source = cache.LastSource();
    std::array<uint8_t, 4> pixel{};
    if (!program) return pixel;
    glUseProgram(program);
    glUniform4f(glGetUniformLocation(program, "uColor"), 1.0f, 0.5f, 0.0f, 1.0f);
    // Cleared to blue, so a program that links but draws nothing cannot pass for the orange one.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // No vertex buffer is needed: vertex ids 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3),
    // which covers the whole viewport.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    glDeleteProgram(program);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return pixel;
  }

  std::unique_ptr<EglContext> context_;
  bool offersBinaries_ = false;
  GLuint fbo_ = 0, colour_ = 0;
};

// The uniform's 0.5 is 127.5 of 255, expected to be stored as 128.
constexpr std::array<uint8_t, 4> kOrange{255, 128, 0, 255};

TEST_F(ProgramCacheTest, AKeptProgramDrawsAsTheCompiledOneAndIsLoadedNextTime) {
  const TempDir dir;
  ProgramCache cache(dir.Path());
  ProgramCache::Source source{};
  EXPECT_EQ(Draw(cache, source), kOrange);
  EXPECT_EQ(source, ProgramCache::Source::Compiled);
  // Comes after the first draw so that compiling is checked even on drivers without binaries.
  if (!offersBinaries_) GTEST_SKIP() << "this driver offers no program binaries";
  EXPECT_TRUE(std::filesystem::exists(dir / "flat.program"));
  EXPECT_EQ(Draw(cache, source), kOrange);
  EXPECT_EQ(source, ProgramCache::Source::Kept);
}

TEST_F(ProgramCacheTest, ASpoiltOrRefusedBinaryIsCompiledAgainAndRenewed) {
  if (!offersBinaries_) GTEST_SKIP() << "this driver offers no program binaries";
  auto damages = CacheDamages();
  // Intact as a file under its own key, but in a format the driver does not know.
  damages.push_back({"a binary the driver refuses", [](const std::filesystem::path& file) {
                       const std::string bytes = testing_support::ReadText(file);
                       uint64_t key = 0;
                       // The key sits 8 bytes into the file. Reusing it lets the rewritten copy
                       // pass CacheFile's own checks, leaving the driver to turn it down.
                       std::memcpy(&key, bytes.data() + 8, sizeof key);
                       std::vector<uint8_t> kept;
                       ASSERT_TRUE(CacheFile::Read(file, key, kept));
                       const uint32_t unknown = 0xdeadbeef;
                       // The kept bytes begin with the binary's format, so overwriting the first
                       // four changes that and leaves the rest as it was.
                       std::memcpy(kept.data(), &unknown, sizeof unknown);
                       std::string error;
                       ASSERT_TRUE(CacheFile::Write(file, key, kept, error)) << error;
                     }});
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.what);
    // A new folder for each damage, so the first draw always compiles and writes an intact copy to
    // spoil.
    const TempDir dir;
    ProgramCache cache(dir.Path());
    ProgramCache::Source source{};
    Draw(cache, source);
    damage.apply(dir / "flat.program");
    EXPECT_EQ(Draw(cache, source), kOrange);
    EXPECT_EQ(source, ProgramCache::Source::Compiled);
    EXPECT_EQ(Draw(cache, source), kOrange);
    EXPECT_EQ(source, ProgramCache::Source::Kept) << "the copy was not renewed";
  }
}

TEST_F(ProgramCacheTest, WithoutAFolderEveryLinkCompiles) {
  ProgramCache cache({});
  ProgramCache::Source source{};
  // The second pass would report Kept if the cache had stored the first program anywhere.
  for (int launch = 0; launch < 2; ++launch) {
    EXPECT_EQ(Draw(cache, source), kOrange);
    EXPECT_EQ(source, ProgramCache::Source::Compiled);
  }
}

}  // namespace
}  // namespace plk
