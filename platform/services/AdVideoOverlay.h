#pragma once
#include <functional>
#include <string_view>

#include "platform/engine/Handle.h"

namespace plk {

class Image;
class Scene;
class SceneNode;
class TextLabel;

// The simulated video on screen: a canvas over every other one with an opaque cover that takes all
// presses, the network's caption, what the video pays in words a player reads ("Second chance"),
// the seconds left, a progress bar and a close control in the top right corner. Built once,
// hidden, on a scene object that survives scene loads, so a script can press the close control by
// name at any time (ignored while hidden).
class AdVideoOverlay {
 public:
  static constexpr const char* kCloseControl = "AdCloseButton";
  static constexpr const char* kCaptionLabel = "AdCaptionLabel";
  static constexpr const char* kRewardLabel = "AdRewardLabel";
  static constexpr const char* kCountdownLabel = "AdCountdownLabel";
  static constexpr const char* kProgressBar = "AdProgressBar";
  // Above the game's canvases (its highest, the fade, is 100).
  static constexpr int kSortingOrder = 1000;

  // `onClose` runs when the close control is clicked.
  AdVideoOverlay(Scene& scene, std::function<void()> onClose);

  // What the player gets for the placement `kind` the game asked for; unknown ones read as a
  // plain reward.
  static std::string_view RewardFor(std::string_view kind);

  void Show(std::string_view kind, std::string_view caption);
  // `fraction` of the video watched, 0..1, with `secondsLeft` of it to go.
  void SetProgress(float fraction, double secondsLeft);
  void Hide();
  bool Showing() const;
  float Progress() const;

 private:
  Handle<SceneNode> root_;
  Handle<TextLabel> caption_;
  Handle<TextLabel> reward_;
  Handle<TextLabel> countdown_;
  Handle<Image> progress_;
  int shownSeconds_ = -1;  // the countdown's number on screen
};

}  // namespace plk
