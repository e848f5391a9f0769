#include "platform/services/AdLoader.h"

namespace plk {

void AdLoader::Request(double startAt) {
  if (state_ != State::Idle) return;
  state_ = State::Loading;
  dueAt_ = startAt + kLoadSeconds;
}

AdLoader::Outcome AdLoader::Settle(double now) {
  // Within a microsecond counts as due, so a load is not held a frame by rounding.
  if (state_ != State::Loading || now + 1e-6 < dueAt_) return Outcome::None;
  bool fills = false;
  switch (fill_) {
    case AdFill::Always:
      fills = true;
      break;
    case AdFill::Never:
      break;
    case AdFill::Random:
      fills = random_.Range(0, 2) == 1;
      break;
  }
  state_ = fills ? State::Loaded : State::Idle;
  return fills ? Outcome::Loaded : Outcome::Failed;
}

}  // namespace plk
