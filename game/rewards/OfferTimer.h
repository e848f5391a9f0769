#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"

namespace plk {

class Image;

// The countdown of a video offer, on the offer's panel, so it runs only while the panel shows:
// game time fills the timer image, the close control pops in after a quarter of the offer and,
// when the time is up, the offer ends as the panel's own timer says. Game time stops while a
// video plays (time scale 0), so the offer waits for it.
class OfferTimer : public Component {
 public:
  Handle<SceneNode> closeButton;     // shown after a quarter of the offer time
  float timeToShow = 5.0f;           // how long the offer lasts, seconds of game time
  Handle<Image> timerImage;          // shows the elapsed fraction as its fill amount
  float timeSincePlayerDied = 0.0f;  // elapsed offer time, seconds of game time
  bool executed = false;             // the close control has appeared (once per scene load)

  // Before the first frame: hides the close control.
  void Started() override;
  // Every frame of a run while the panel shows: counts, pops the close control in, times out.
  void EveryFrame() override;

  // A fill-type timer image shows the elapsed fraction; another kind is left as it is.
  void UpdateFillAmount();
  // The offer's time starts again from 0.
  void StartTimer() { timeSincePlayerDied = 0.0f; }
  // Ends the offer as its time-out does: the panel's close control and the time-out share it.
  void Decline();

 protected:
  // The offer ends; the elapsed time is already back at 0.
  virtual void TimeOut() = 0;
  void HideCloseButton();
};

}  // namespace plk
