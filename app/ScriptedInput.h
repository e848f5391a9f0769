#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plk {

// Where the runner sends the script's input verbs, just before the frame whose start reaches the
// event's time; the input is recorded there and reaches the scene in that frame's step 1. Quit,
// kill and screenshots are the runner's own; everything that needs the game's controls, the touch
// listener, the application's focus or the ad simulation comes through here. The app implements it
// over the UI, input and ad back ends it chose and hands it to Runtime::SetInput.
class ScriptedInput {
 public:
  enum class PressResult : uint8_t {
    Pressed,   // the control will be clicked
    Inactive,  // it exists but is inactive: the press is ignored
    Unknown,   // no control has that name: the script is wrong, the run stops with status 2
  };
  enum class AdEnding : uint8_t { Finish, Skip, Fail };

  virtual ~ScriptedInput() = default;

  // A finger press on the course (not on a control).
  virtual void Tap() = 0;
  // A click on the control of that name.
  virtual PressResult Press(std::string_view control) = 0;
  // The back key.
  virtual void Back() = 0;
  // The application lost or gained the focus.
  virtual void Focus(bool focused) = 0;
  // How the playing simulated video ends; ignored when none plays.
  virtual void EndAd(AdEnding ending) = 0;
  // Appends the name of every pressable control of the scene, active or not (--list-controls).
  virtual void ControlNames(std::vector<std::string>& out) const = 0;
};

}  // namespace plk
