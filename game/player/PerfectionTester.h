#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"

namespace plk {

class TextLabel;
struct PerfectZoneSwitched;

// A wall's perfect zone: a trigger above the wall's top with a visible marker. The piece coming
// down squarely into it, before touching the wall and not on its first strike, pays one diamond
// and pops up the perfect and diamond read-outs.
class PerfectionTester final : public Component {
 public:
  Handle<TextLabel> perfectionText;  // the perfect read-out
  Handle<TextLabel> diamondText;     // the diamond read-out's text
  Handle<SceneNode> diamondDisplay;  // the diamond read-out (icon and text)
  float timeToFade = 0.2f;           // the read-outs' pop and the marker's fade
  glm::vec3 perfectionTextTargetScale{1.5f, 1.5f, 1.0f};  // local scale both read-outs pop to
  glm::vec4 initColor{0.0f};             // the marker's colour, captured at Created
  glm::vec3 initScale{1.0f};             // the perfect text's resting scale
  glm::vec3 diamondTextInitScale{1.0f};  // the diamond read-out's resting scale

  // Once at load: captures the marker's colour.
  void Created() override;
  // Before the first frame: hides both read-outs and records their resting scales.
  void Started() override;
  // A collider entered the zone: a perfect hit when the piece comes down squarely onto a wall it
  // has not struck yet in this pass, and it has struck another wall before.
  void TriggerEnter(const Contact& other) override;

  // Marker colour back, collider on (the wall's reset).
  void ResetPerfectionTester();
  // Marker faded out over 0.2 s, collider off (the wall carries a spike).
  void DisablePerfectionTester();

 private:
  void OnPerfectZoneSwitched(const PerfectZoneSwitched& event);
  void ShowReadouts();
  void HidePerfectText();
  void HideDiamondReadout();
};

}  // namespace plk
