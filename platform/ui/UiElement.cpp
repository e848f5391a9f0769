/*
 * Maps between a UI rectangle and the screen in both directions, and turns a rectangle into
 * triangles. Hit tests bring the press into the node's local space, where the rectangle is
 * axis-aligned; screen bounds take the corners out through world space to pixels. Both start from
 * RectMin and RectMax.
 */
#include "platform/ui/UiElement.h"

#include <cmath>
#include <glm/common.hpp>
#include <limits>

#include "platform/engine/SceneNode.h"
#include "platform/render/Camera.h"

namespace plk {

bool UiElement::ContainsScreenPoint(glm::vec2 screen, const Camera& camera,
                                    glm::ivec2 screenSize) const {
  // The press is a ray along the camera's view; meet it with the element's plane.
  const glm::vec3 origin = camera.ScreenToWorld(glm::vec3(screen, 0.0f), screenSize);
  const glm::vec3 dir = camera.Node().Forward();
  const glm::mat4& toLocal = Node().WorldToLocal();
  const glm::vec3 o = glm::vec3(toLocal * glm::vec4(origin, 1.0f));
  const glm::vec3 d = glm::vec3(toLocal * glm::vec4(dir, 0.0f));
  if (std::fabs(d.z) < 1e-6f) return false;  // seen edge-on
  // In local space the element's plane is z = 0: with o.z = 10 and d.z = -2, t is 5. A negative t
  // is accepted too, so a plane behind the ray's origin can still be hit.
  const float t = -o.z / d.z;
  const glm::vec2 p = glm::vec2(o + t * d);
  const glm::vec2 lo = RectMin(), hi = RectMax();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

glm::vec4 UiElement::ScreenRect(const Camera& camera, glm::ivec2 screenSize) const {
  const glm::mat4 toWorld = Node().LocalToWorld();
  const glm::vec2 lo = RectMin(), hi = RectMax();
  glm::vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
  // All four corners are projected because a rotated element's extremes may lie at any of them.
  for (const glm::vec2 corner : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
    const glm::vec3 world(toWorld * glm::vec4(corner, 0.0f, 1.0f));
    const glm::vec2 p(camera.WorldToScreen(world, screenSize));
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  // The camera's screen runs bottom-up; the rectangle is given top-down.
  return {min.x, static_cast<float>(screenSize.y) - max.y, max.x - min.x, max.y - min.y};
}

void UiElement::AppendRect(std::vector<QuadVertex>& out, glm::vec2 lo, glm::vec2 hi,
                           glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color) {
  // v runs downward while y runs up, so the bottom corners take uvMax.y.
  const QuadVertex bl{{lo.x, lo.y, 0.0f}, {uvMin.x, uvMax.y}, color};
  const QuadVertex br{{hi.x, lo.y, 0.0f}, {uvMax.x, uvMax.y}, color};
  const QuadVertex tr{{hi.x, hi.y, 0.0f}, {uvMax.x, uvMin.y}, color};
  const QuadVertex tl{{lo.x, hi.y, 0.0f}, {uvMin.x, uvMin.y}, color};
  out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

}  // namespace plk
