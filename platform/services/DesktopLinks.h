#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/LinkOpener.h"

namespace plk {

class SystemHandler;

// Links on the desktop: only http and https links are opened, with the system's handler; any
// other link (file:, javascript:, a word that could pass for an option) is refused with one line
// on stderr. Without a handler (headless) nothing is opened: accepted links are only recorded.
class DesktopLinks final : public LinkOpener {
 public:
  // `handler` may be null; a given one outlives this service.
  explicit DesktopLinks(SystemHandler* handler) : handler_(handler) {}

  bool Open(std::string_view url) override;

  // An absolute http or https link with a host and no spaces or control characters.
  static bool IsWebLink(std::string_view url);
  // Every accepted link, in order (the state dump reads it).
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  SystemHandler* handler_;  // null: record only
  std::vector<std::string> opened_;
};

}  // namespace plk
