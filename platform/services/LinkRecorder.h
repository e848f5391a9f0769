#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/LinkOpener.h"

namespace plk {

// A link opener for tests: keeps every link asked for, opens none, and answers as told.
class LinkRecorder final : public LinkOpener {
 public:
  bool Open(std::string_view url) override {
    links_.emplace_back(url);
    return result_;
  }

  void SetResult(bool result) { result_ = result; }
  const std::vector<std::string>& Links() const { return links_; }

 private:
  bool result_ = true;
  std::vector<std::string> links_;
};

}  // namespace plk
