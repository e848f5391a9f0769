#pragma once
#include "app/ScriptedInput.h"

namespace plk {

class InputRouter;
class Screen;
class SimulatedVideo;

// The script's and the bot's input through the same door as a person's, the router's input queue:
// taps are course presses at the screen's centre, presses click the named control as a finger on
// it would, the back key and the focus are the window's; an ad ending ends the simulated video
// (if one plays).
class RouterInput final : public ScriptedInput {
 public:
  RouterInput(InputRouter& input, const Screen& screen, SimulatedVideo* video = nullptr)
      : input_(input), screen_(screen), video_(video) {}

  void Tap() override;
  PressResult Press(std::string_view control) override;
  void Back() override;
  void Focus(bool focused) override;
  void EndAd(AdEnding ending) override;
  void ControlNames(std::vector<std::string>& out) const override;

 private:
  InputRouter& input_;
  const Screen& screen_;
  SimulatedVideo* video_;
};

}  // namespace plk
