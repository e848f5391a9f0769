#pragma once

namespace plk {
class Notifier;
}  // namespace plk

// The desktop notifier's module exports this one function: a new DesktopNotifier named
// `appName`, handed to the caller, who deletes it.
extern "C" plk::Notifier* plk_new_desktop_notifier(const char* appName);

namespace plk {
inline constexpr const char kNewDesktopNotifier[] = "plk_new_desktop_notifier";
using NewDesktopNotifier = decltype(&plk_new_desktop_notifier);
}  // namespace plk
