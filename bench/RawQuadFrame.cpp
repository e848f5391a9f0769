/*
 * Draws a checkered picture over a whole offscreen colour buffer with plain GL calls. The
 * constructor does the slow work once: it compiles and links the shaders, uploads the picture and
 * builds the framebuffer. It records the program only when all of that has succeeded, so a nonzero
 * program_ is what Ok() reports and what Draw() relies on. The GL context must be current from
 * construction through destruction.
 */
#include "RawQuadFrame.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <vector>

namespace plk::bench {
namespace {

// A full-screen quad whose corners come from the vertex's index: no vertex buffer.
constexpr const char* kVertex = R"(#version 300 es
out vec2 uv;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  uv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D picture;
in vec2 uv;
out vec4 color;
void main() { color = texture(picture, uv); }
)";
constexpr int kPicture = 64;  // pixels a side

GLuint Compile(GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  return compiled ? shader : 0;
}

}  // namespace

RawQuadFrame::RawQuadFrame(int width, int height) : width_(width), height_(height) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertex);
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragment);
  if (!vertex || !fragment) return;
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // An attached shader is only marked here; GL frees it together with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    glDeleteProgram(program);
    return;
  }
  std::vector<unsigned char> pixels(kPicture * kPicture * 4);
  for (int y = 0; y < kPicture; ++y)
    for (int x = 0; x < kPicture; ++x) {
      // Squares of 8 pixels: (8, 0) gives 1 + 0, odd, so 220; (8, 8) gives 1 + 1, even, so 60.
      const unsigned char shade = ((x / 8 + y / 8) % 2) ? 220 : 60;
      unsigned char* p = &pixels[static_cast<std::size_t>((y * kPicture + x) * 4)];
      p[0] = p[1] = p[2] = shade;
      p[3] = 255;
    }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPicture, kPicture, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());
  // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would be
  // incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenVertexArrays(1, &vertices_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glUseProgram(program);
  // The sampler's unit is kept in the program, so setting it once is enough; 0 matches the
  // GL_TEXTURE0 that Draw() binds to.
  glUniform1i(glGetUniformLocation(program, "picture"), 0);
  // glGetError also reports an error still pending from earlier calls in this context, which fails
  // the setup too.
  if (complete && glGetError() == GL_NO_ERROR)
    program_ = program;
  else
    glDeleteProgram(program);
}

// GL ignores the name 0 in these deletes, so this also works after a constructor that returned
// early.
RawQuadFrame::~RawQuadFrame() {
  if (program_) glDeleteProgram(program_);
  glDeleteTextures(1, &texture_);
  glDeleteVertexArrays(1, &vertices_);
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &color_);
}

// Sets its own state because the context is shared with other drawing, and leaves its framebuffer,
// program and texture bound afterwards.
void RawQuadFrame::Draw() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(0.2f, 0.3f, 0.45f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vertices_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
}

}  // namespace plk::bench
