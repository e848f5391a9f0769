#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/services/Notifier.h"

namespace plk {

// The desktop notifier from its module, loaded when the first notification is shown, so a run
// that shows none never maps libnotify and the glib, gio and gdk-pixbuf under it. A module that is
// missing or not one is reported on `log` once and every notification is dropped. Until one has
// been shown there is nothing of this run's on the screen to close.
class ModuleNotifier final : public Notifier {
 public:
  // `log` outlives the notifier.
  ModuleNotifier(std::filesystem::path folder, std::string appName, std::ostream& log);
  ~ModuleNotifier() override;
  ModuleNotifier(const ModuleNotifier&) = delete;
  ModuleNotifier& operator=(const ModuleNotifier&) = delete;

  void Show(int64_t id, const std::string& title, const std::string& text,
            NotificationImportance importance) override;
  void Close(int64_t id) override;
  void CloseAll() override;

  // True once the module has been loaded and made its notifier.
  bool Loaded() const { return notifier_ != nullptr; }

 private:
  std::filesystem::path folder_;        // where the module is
  std::string appName_;                 // the name notifications are shown under
  std::ostream& log_;                   // where a module that cannot be loaded is reported
  bool failed_ = false;                 // the module could not be loaded; nothing more is tried
  std::unique_ptr<Notifier> notifier_;  // the module's, once a notification has been shown
};

}  // namespace plk
