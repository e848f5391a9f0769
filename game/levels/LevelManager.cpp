/*
 * Compares the run's hit count with a target each frame and, when they meet, raises the level
 * through GameManager, which then supplies the next target. LevelUp only starts the celebration;
 * tweens finish it later by calling the two Disable methods, which put back the scales and
 * position recorded in Started. Started must therefore run before the first LevelUp.
 */
#include "game/levels/LevelManager.h"

#include "game/run/GameManager.h"
#include "game/run/IntText.h"
#include "game/run/OneShotSource.h"
#include "platform/engine/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/TextLabel.h"

namespace plk {

namespace {
constexpr float kLevelUpVolume = 0.5f;
}  // namespace

// A missing GameManager counts as not started, so LevelUp and both Disable methods do nothing
// without one.
bool LevelManager::NotStarted() const {
  const GameManager* gm = GameManager::Instance(GetScene());
  return !gm || gm->gameState == GameManager::GameState::NotStarted;
}

void LevelManager::Started() {
  gameManager = GameManager::Instance(GetScene()) ? GameManager::Instance(GetScene())
                                                  : GetScene().FindObjectOfType<GameManager>();
  if (GameManager* gm = gameManager.Get()) {
    // Level 0 marks a fresh player: with the default of 5, the level becomes 5 and so does the
    // target. Any other level replaces the default, so at level 9 nine hits are needed.
    if (gm->GetLevel() == 0) gm->SetLevel(hitsRequiredToStartLevelingUp);
    hitsRequiredToStartLevelingUp = gm->GetLevel();
  }
  if (SceneNode* notice = levelUpText.Get()) {
    levelUpTextStartSize = notice->LocalScale();
    levelUpStartPos = notice->LocalPosition();
    noticeAnimator = notice->GetComponent<Animator>();
    notice->SetActive(false);
  }
  if (SceneNode* display = diamondDisplay.Get()) {
    diamondIncrementTextStartSize = display->LocalScale();
    display->SetActive(false);
  }
  // The level-up's sound source is made now rather than at the first level-up, in play.
  OneShotSource(Node());
}

void LevelManager::EveryFrame() {
  GameManager* gm = gameManager.Get();
  if (!gm || gm->gameState == GameManager::GameState::NotStarted) return;
  // Equality: hits grow by one per scored hit, and ClearHits below re-arms the check.
  if (gm->Hits() != hitsRequiredToStartLevelingUp) {
    executed = false;
  } else if (!executed) {
    executed = true;
    // With level 5 and incrementFactor 1, the fifth hit gives level 6, hits restart from 0 and the
    // target becomes 6. The level is raised before the target is read, or the target would stay at
    // 5.
    gm->IncreaseLevel(incrementFactor);
    gm->ClearHits();
    hitsRequiredToStartLevelingUp = gm->GetLevel();
    LevelUp();
  }
}

void LevelManager::LevelUp() {
  if (NotStarted()) return;
  if (SceneNode* notice = levelUpText.Get()) {
    notice->SetActive(true);
    if (noticeAnimator) noticeAnimator->SetTrigger("LevelUpgrade");
    // The recorded local height plus 2, applied as a world height.
    Tweens().MoveY(*notice, levelUpStartPos.y + 2.0f, {.duration = 1.0f});
    TweenDesc shrink{.duration = 1.0f};
    // With an animator the notice is hidden by the end of its clip instead.
    if (!noticeAnimator) {
      Handle<LevelManager> self = this;
      shrink.onComplete = Bind<&LevelManager::DisableLevelText>(self);
    }
    Tweens().Scale(*notice, {0.75f, 0.75f, 1.0f}, std::move(shrink));
  }
  if (levelUpEffect) levelUpEffect->Play();
  if (levelUpSound) OneShotSource(Node()).PlayOneShot(levelUpSound, kLevelUpVolume);
  SetActive(diamondDisplay, true);
  if (!diamondIncrementText) return;
  if (gameManager && GameManager::Instance(GetScene())) {
    const IntText amount(GameManager::Instance(GetScene())->diamondsToIncreaseOnLevelUp);
    rewardText.assign(1, '+');
    rewardText.append(amount.View());
    diamondIncrementText->SetText(rewardText);
  }
  if (SceneNode* display = diamondDisplay.Get()) {
    Handle<LevelManager> self = this;
    Tweens().Scale(*display, {1.5f, 1.5f, 1.0f},
                   {.duration = 0.6f, .onComplete = Bind<&LevelManager::DisableDiamondText>(self)});
  }
}

// The next LevelUp moves and scales from wherever the notice stands, so both are put back here.
void LevelManager::DisableLevelText() {
  SceneNode* notice = levelUpText.Get();
  if (NotStarted() || !notice) return;
  notice->SetActive(false);
  notice->SetLocalScale(levelUpTextStartSize);
  notice->SetLocalPosition(levelUpStartPos);
}

// Without the reset the next tween would start at 1.5, already at its target, and show no growth.
void LevelManager::DisableDiamondText() {
  SceneNode* display = diamondDisplay.Get();
  if (NotStarted() || !display) return;
  display->SetActive(false);
  display->SetLocalScale(diamondIncrementTextStartSize);
}

}  // namespace plk
