/*
 * Writes level numbers to a label, first from the game manager, then from LevelChanged events.
 */
#include "game/run/leveltext.h"

#include "game/run/GameManager.h"
#include "game/run/IntText.h"
#include "game/run/RunEvents.h"
#include "platform/engine/Scene.h"
#include "platform/ui/TextLabel.h"

namespace plk {

// Subscribing here, ahead of the read in Started, leaves no gap in which a change could be missed.
void leveltext::Created() { GetScene().Events().Subscribe(*this, &leveltext::OnLevelChanged); }

void leveltext::Started() {
  if (const GameManager* gm = GameManager::Instance(GetScene())) Show(gm->GetLevel());
}

void leveltext::OnLevelChanged(const LevelChanged& event) { Show(event.level); }

void leveltext::Show(int level) {
  if (TextLabel* label = Node().GetComponent<TextLabel>()) label->SetText(IntText(level).View());
}

}  // namespace plk
