/*
 * Formats the run's diamonds in a stack buffer; without a label or game manager the text stays
 * unchanged.
 */
#include "game/rewards/Earn2xAmount.h"

#include <array>

#include "game/run/GameManager.h"
#include "game/run/IntText.h"
#include "platform/engine/Scene.h"
#include "platform/ui/TextLabel.h"

namespace plk {

void Earn2xAmount::Enabled() {
  TextLabel* label = Node().GetComponent<TextLabel>();
  const GameManager* gm = GameManager::Instance(GetScene());
  if (!label || !gm) return;
  const IntText amount(gm->DiamondsCollectedInOneRun());
  std::array<char, 16> text{'+'};
  const std::string_view digits = amount.View();
  // Digits start behind the plus, so 250 becomes "+250" and the length passed on is 3 + 1.
  std::copy(digits.begin(), digits.end(), text.begin() + 1);
  label->SetText({text.data(), digits.size() + 1});
}

}  // namespace plk
