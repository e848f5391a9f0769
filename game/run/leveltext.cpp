#include "game/run/leveltext.h"

#include "game/run/DecimalText.h"
#include "game/run/GameManager.h"
#include "platform/engine/SceneNode.h"
#include "platform/ui/TextLabel.h"

namespace plk {

void leveltext::EveryFrame() {
  const GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  if (TextLabel* label = Node().GetComponent<TextLabel>())
    label->SetText(DecimalText(gm->GetLevel()).View());
}

}  // namespace plk
