/*
 * Refuses every capture, emptying the image and giving the reason in `error`.
 */
#include "platform/render/NullBackend.h"

namespace plk {

bool NullBackend::Capture(RgbImage& out, std::string& error) {
  out = {};
  error = "no frame to capture: nothing is drawn without a GLES context";
  return false;
}

}  // namespace plk
