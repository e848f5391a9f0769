#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ShareSheet.h"

namespace plk {

// A share sheet for tests: keeps each share's subject, text and image size, writes nothing, and
// answers as the test tells it.
class ShareRecorder final : public ShareSheet {
 public:
  struct Shared {
    std::string subject;
    std::string text;
    int width = 0;
    int height = 0;
  };

  bool Share(const RgbImage& image, std::string_view subject, std::string_view text) override;

  // What Share answers from now on.
  void SetResult(bool result) { result_ = result; }
  const std::vector<Shared>& Shares() const { return shares_; }

 private:
  bool result_ = true;
  std::vector<Shared> shares_;
};

}  // namespace plk
