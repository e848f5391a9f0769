// The floor of a browser frame: the game's window and GLES 3 context, each frame one clear and
// one textureless quad. bench/web/frame-time.mjs sets the game's frame against it.
#include <GLES3/gl3.h>
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>

#include "platform/sdl/SdlWindow.h"
#include "platform/web/WebPage.h"

namespace {

// Corners run from -1 to 1, so halving them leaves a quad over the middle half of the view each
// way. GLSL needs #version on the first line, hence no line break after the parenthesis.
const char* kVertex = R"(#version 300 es
in vec2 corner;
void main() { gl_Position = vec4(corner * 0.5, 0.0, 1.0); }
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
out vec4 color;
void main() { color = vec4(1.0, 0.8, 0.2, 1.0); }
)";

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

struct Bare {
  std::unique_ptr<plk::SdlWindow> window;
  GLuint program = 0;  // the quad's shaders
  GLuint vao = 0;      // the quad's four corners
  bool drawn = false;  // the first frame has been drawn
};

// The main loop calls Frame without arguments, so Frame reaches its state through this pointer,
// which main fills before starting the loop.
Bare* gBare = nullptr;

void Frame() {
  // Read anew each frame, so the viewport follows a change of size.
  const glm::ivec2 size = gBare->window->DrawableSize();
  glViewport(0, 0, size.x, size.y);
  glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glUseProgram(gBare->program);
  glBindVertexArray(gBare->vao);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  if (!gBare->drawn) {
    gBare->drawn = true;
    plk::WebPage::Mark("plk-first-frame");
  }
}

}  // namespace

int main() {
  plk::WebPage::Mark("plk-main");
  std::string error;
  gBare = new Bare();
  const glm::ivec2 page = plk::WebPage::ViewportSize();
  gBare->window = plk::SdlWindow::Create({.width = page.x, .height = page.y}, error);
  if (!gBare->window) {
    std::cerr << "bare quad: " << error << '\n';
    return 1;
  }
  gBare->program = glCreateProgram();
  glAttachShader(gBare->program, Compile(GL_VERTEX_SHADER, kVertex));
  glAttachShader(gBare->program, Compile(GL_FRAGMENT_SHADER, kFragment));
  // A bound location takes effect only at the next link, so this precedes glLinkProgram; 0 matches
  // the attribute enabled below.
  glBindAttribLocation(gBare->program, 0, "corner");
  glLinkProgram(gBare->program);
  const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
  GLuint buffer = 0;
  glGenVertexArrays(1, &gBare->vao);
  glBindVertexArray(gBare->vao);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The bound vertex array records this buffer and layout, so Frame binds only the array.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  // A rate of 0 paces Frame by requestAnimationFrame; true leaves main by a throw, so the return
  // below is not reached.
  emscripten_set_main_loop(Frame, 0, true);
  return 0;
}
