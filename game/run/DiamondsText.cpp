#include "game/run/DiamondsText.h"

#include "game/run/DecimalText.h"
#include "game/run/GameManager.h"
#include "platform/engine/SceneNode.h"
#include "platform/ui/TextLabel.h"

namespace plk {

void DiamondsText::Started() { _text = Node().GetComponent<TextLabel>(); }

void DiamondsText::EveryFrame() {
  const GameManager* gm = GameManager::Instance.Get();
  if (!_text || !gm) return;
  _text->SetText(DecimalText(gm->GetDiamonds()).View());
}

}  // namespace plk
