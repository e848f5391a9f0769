#pragma once
#include <memory>
#include <string>

namespace plk {

// A GLES 3.0 context with no window, for drawing headless (Mesa's surfaceless platform, else a
// small pbuffer on the default display). Draw into a framebuffer object of your own.
class EglContext {
 public:
  // Null with a one-line reason when no such context can be had.
  static std::unique_ptr<EglContext> CreateOffscreen(std::string& error);
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  bool MakeCurrent();

 private:
  EglContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;  // null when surfaceless
};

}  // namespace plk
