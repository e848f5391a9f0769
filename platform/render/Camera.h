#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/ColorTarget.h"
#include "platform/engine/Component.h"
#include "platform/render/Bounds.h"

namespace plk {

// An orthographic camera. It looks along its node's forward (+z), with its node's right on the
// screen's right and its up on the screen's up. Screen points are in pixels from the bottom-left
// corner; their z is a distance in front of the camera in world units. The colour a tween sees is
// the background colour.
class Camera final : public Component, public ColorTarget {
 public:
  float orthographicSize = 5.0f;  // half the view's height in world units
  glm::vec4 backgroundColor{0.2f, 0.3f, 0.45f, 1.0f};
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  int depth = 0;           // cameras draw in increasing depth
  bool clearColor = true;  // false: draws over what lower cameras drew (depth is still cleared)
  // Moves only the picture drawn, by world units along the camera's right and up (a shake);
  // visibility and screen points keep the camera's own place.
  glm::vec2 drawOffset{0.0f};

  // The main camera: the first active one tagged "MainCamera", else the first active one; null
  // when the scene has none.
  static Camera* Main(const Scene& scene);

  // The size of the screen the scene is drawn to (the default size when it has no renderer).
  glm::ivec2 ScreenSize() const;
  float Aspect() const;

  glm::vec3 ScreenToWorld(const glm::vec3& screen) const {
    return ScreenToWorld(screen, ScreenSize());
  }
  glm::vec3 WorldToScreen(const glm::vec3& world) const {
    return WorldToScreen(world, ScreenSize());
  }
  glm::vec3 ScreenToWorld(const glm::vec3& screen, glm::ivec2 screenSize) const;
  glm::vec3 WorldToScreen(const glm::vec3& world, glm::ivec2 screenSize) const;

  // World to eye space (GL's: the camera looks down -z), and eye space to clip space.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(glm::ivec2 screenSize) const;
  // Whether any part of the box lies in the view volume.
  bool Sees(const Bounds& world, glm::ivec2 screenSize) const;

  // The view volume as one frame tests many boxes against it: what Sees works out per camera.
  struct Volume {
    glm::mat3 toCamera{1.0f};
    glm::vec3 position{0.0f};
    float halfWidth = 0.0f, halfHeight = 0.0f, nearClip = 0.0f, farClip = 0.0f;
    bool Sees(const Bounds& world) const;
  };
  Volume ViewVolume(glm::ivec2 screenSize) const;

  glm::vec4 GetColor() const override { return backgroundColor; }
  void SetColor(const glm::vec4& rgba) override { backgroundColor = rgba; }

  // While active it is one of the render system's cameras.
  void Enabled() override;
  void Disabled() override;
};

}  // namespace plk
