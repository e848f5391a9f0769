/*
 * Turns scripted actions into entries on the router's input queue, and ad endings into results
 * handed to the simulated video.
 */
#include "app/RouterInput.h"

#include <glm/vec2.hpp>

#include "platform/render/Screen.h"
#include "platform/services/SimulatedVideo.h"
#include "platform/ui/InputRouter.h"

namespace plk {

// Halved as floats: a screen of 1080 by 2340 is pressed at (540, 1170).
void RouterInput::Tap() { input_.Queue().PressCourse(glm::vec2(screen_.Size()) * 0.5f); }

// Inactive and Unknown are kept apart because Runtime::Deliver fails the run on Unknown and
// carries on after Inactive.
ScriptedInput::PressResult RouterInput::Press(std::string_view control) {
  switch (input_.Queue().PressControl(control)) {
    case ControlPress::Pressed:
      return PressResult::Pressed;
    case ControlPress::Inactive:
      return PressResult::Inactive;
    case ControlPress::Unknown:
      break;
  }
  return PressResult::Unknown;
}

void RouterInput::Back() { input_.Queue().Back(); }

void RouterInput::Focus(bool focused) { input_.Queue().Focus(focused); }

void RouterInput::EndAd(AdEnding ending) {
  if (!video_) return;
  switch (ending) {
    case AdEnding::Finish:
      video_->End(AdResult::Finished);
      break;
    case AdEnding::Skip:
      video_->End(AdResult::Skipped);
      break;
    case AdEnding::Fail:
      video_->End(AdResult::Failed);
      break;
  }
}

void RouterInput::ControlNames(std::vector<std::string>& out) const {
  input_.ListControls(out, true);
}

}  // namespace plk
