/*
 * Stores the surface size, which must be positive, and records resolution requests without acting
 * on them.
 */
#include "platform/render/Screen.h"

#include <cassert>

namespace plk {

void Screen::SetSize(glm::ivec2 size) {
  assert(size.x > 0 && size.y > 0);
  size_ = size;
}

void Screen::RequestResolution(int width, int height, bool fullscreen) {
  requested_ = {width, height};
  requestedFullscreen_ = fullscreen;
}

}  // namespace plk
