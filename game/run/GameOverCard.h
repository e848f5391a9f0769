#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace plk {

class SceneNode;
class TextLabel;

// The game-over card's score: the run's hits in big type with "HIT" or "HITS" under them (and
// the same word on the share card), and the "NEW BEST" badge when the run beat the best score the
// player had when this run's scene was loaded (one load is one run).
class GameOverCard final : public Component {
 public:
  Handle<TextLabel> score;
  Handle<TextLabel> scoreCaption;
  Handle<TextLabel> shareCaption;
  Handle<SceneNode> newBest;

  // Before the first frame: takes the best score so far and hides the badge.
  void Started() override;
  // Once the run is over: shows its score, and the badge when it beat the best.
  void EveryFrame() override;

 private:
  int bestBefore_ = 0;
};

}  // namespace plk
