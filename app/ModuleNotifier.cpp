/*
 * Passes notifications on to a notifier made by a module that the first Show looks up. Closing
 * never triggers the lookup, so before then it does nothing. A failed lookup is remembered, so
 * later notifications are dropped without another attempt or log line.
 */
#include "app/ModuleNotifier.h"

#include <ostream>
#include <utility>

#include "app/BackendModule.h"
#include "platform/services/DesktopNotifierModule.h"

namespace plk {

ModuleNotifier::ModuleNotifier(std::filesystem::path folder, std::string appName, std::ostream& log)
    : folder_(std::move(folder)), appName_(std::move(appName)), log_(log) {}

// The module's notifier goes first; the module itself stays loaded (BackendModule::Find).
ModuleNotifier::~ModuleNotifier() = default;

void ModuleNotifier::Show(int64_t id, const std::string& title, const std::string& text,
                          NotificationImportance importance) {
  if (!notifier_ && !failed_) {
    std::string error;
    auto make = reinterpret_cast<NewDesktopNotifier>(
        BackendModule::Find(folder_, BackendModule::kNotifier, kNewDesktopNotifier, error));
    if (make) {
      notifier_.reset(make(appName_.c_str()));
    } else {
      failed_ = true;
      log_ << "plinkora: desktop notifications cannot be shown (no notification module: " << error
           << "); they are dropped\n";
    }
  }
  // Kept outside the loading block so that the notification that caused the load is shown too.
  if (notifier_) notifier_->Show(id, title, text, importance);
}

void ModuleNotifier::Close(int64_t id) {
  if (notifier_) notifier_->Close(id);
}

void ModuleNotifier::CloseAll() {
  if (notifier_) notifier_->CloseAll();
}

}  // namespace plk
