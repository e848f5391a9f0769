/*
 * Fills a label with the diamond balance, read once from the manager at start and afterwards taken
 * from each change event.
 */
#include "game/run/DiamondsText.h"

#include "game/run/GameManager.h"
#include "game/run/IntText.h"
#include "game/run/RunEvents.h"
#include "platform/engine/Scene.h"
#include "platform/ui/TextLabel.h"

namespace plk {

void DiamondsText::Created() {
  GetScene().Events().Subscribe(*this, &DiamondsText::OnDiamondsChanged);
}

void DiamondsText::Started() {
  label = Node().GetComponent<TextLabel>();
  if (const GameManager* gm = GameManager::Instance(GetScene())) Show(gm->GetDiamonds());
}

void DiamondsText::OnDiamondsChanged(const DiamondsChanged& event) { Show(event.balance); }

void DiamondsText::Show(int balance) {
  // A change announced before Started finds no label and is skipped; Started then reads the
  // current balance itself.
  if (label) label->SetText(IntText(balance).View());
}

}  // namespace plk
