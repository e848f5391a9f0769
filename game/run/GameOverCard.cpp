/*
 * Polls the run state each frame and, once it is Over, rewrites the labels from the run's hits and
 * compares them with a best score sampled at start.
 */
#include "game/run/GameOverCard.h"

#include "game/run/GameManager.h"
#include "game/run/IntText.h"
#include "game/services/PlayServices.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"
#include "platform/ui/TextLabel.h"

namespace plk {

void GameOverCard::Started() {
  // Without services the mark stays 0, so a single hit shows the badge.
  if (const PlayServices* services = PlayServices::Instance(GetScene()))
    bestBefore_ = services->GetLocalHighScore();
  SetActive(newBest, false);
}

void GameOverCard::EveryFrame() {
  const GameManager* gm = GameManager::Instance(GetScene());
  if (!gm || gm->gameState != GameManager::GameState::Over) return;
  const int hits = gm->HitsIn1Run();
  if (score) score->SetText(IntText(hits).View());
  const char* word = hits == 1 ? "HIT" : "HITS";
  if (scoreCaption) scoreCaption->SetText(word);
  if (shareCaption) shareCaption->SetText(word);
  // A tie is no record: with a best of 12, 12 hits hide the badge, 13 show it.
  const bool beaten = hits > bestBefore_;
  if (newBest && newBest->ActiveSelf() != beaten) newBest->SetActive(beaten);
}

}  // namespace plk
