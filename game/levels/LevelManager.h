#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneNode.h"

namespace plk {

class Animator;
class AudioClip;
class GameManager;
class ParticleSystem;
class TextLabel;

// Raises the level once the run's hits reach it, pays the level's diamonds and celebrates with a
// notice, an effect, a sound and a display of the diamonds paid. The level is also the number of
// hits it needs.
class LevelManager final : public Component {
 public:
  // Before Started: a fresh player's level; from Started on: the hits the current level needs.
  int hitsRequiredToStartLevelingUp = 5;
  Handle<SceneNode> diamondDisplay;        // the display of the diamonds paid
  Handle<TextLabel> diamondIncrementText;  // the display's text
  int incrementFactor = 1;                 // levels added by one level-up
  Handle<SceneNode> levelUpText;           // the level-up notice
  Handle<Animator> noticeAnimator;         // the notice's animator, taken at Started
  const AudioClip* levelUpSound = nullptr;
  Handle<ParticleSystem> levelUpEffect;
  Handle<GameManager> gameManager;  // looked up at Started
  glm::vec3 levelUpTextStartSize{1.0f};
  glm::vec3 diamondIncrementTextStartSize{1.0f};
  glm::vec3 levelUpStartPos{0.0f};  // the notice's local position
  bool executed = false;            // the level-up for the current hit count was done
  std::string rewardText;           // the last text written to diamondIncrementText

  // Before the first frame: fixes a fresh player's level, records and hides the notice and display.
  void Started() override;
  // Every frame of a started or finished run: levels up on the frame after the completing hit.
  void EveryFrame() override;

  // The celebration of a level-up.
  void LevelUp();
  // Hides the notice and puts back its scale and position.
  void DisableLevelText();
  // Hides the diamond display and puts back its scale.
  void DisableDiamondText();

 private:
  bool NotStarted() const;
};

}  // namespace plk
