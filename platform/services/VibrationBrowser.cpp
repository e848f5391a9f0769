/*
 * Forwards each positive duration to the page's navigator.vibrate through inline JavaScript, doing
 * nothing where the browser lacks it.
 */
#include "platform/services/VibrationBrowser.h"

#include <emscripten.h>

#include <cassert>

namespace plk {
namespace {

EM_JS(void, plk_page_vibrate, (int milliseconds), {
  if (navigator.vibrate) navigator.vibrate(milliseconds);
});

}  // namespace

void VibrationBrowser::Vibrate(int milliseconds) {
  assert(milliseconds > 0);
  plk_page_vibrate(milliseconds);
}

}  // namespace plk
