/*
 * Builds the notifier behind an unmangled, visible name, so that a loader can find it by
 * kNewDesktopNotifier.
 */
#include "platform/services/DesktopNotifierModule.h"

#include <cassert>

#include "platform/services/DesktopNotifier.h"

extern "C" __attribute__((visibility("default"))) plk::Notifier* plk_new_desktop_notifier(
    const char* appName) {
  assert(appName);
  return new plk::DesktopNotifier(appName);
}
