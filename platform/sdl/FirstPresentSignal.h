#pragma once
#include <optional>
#include <string_view>

namespace plk {

// Tells a program that launched this one when its first frame is on screen, so a start can be
// timed to what the player sees rather than to the exit. The launcher hands down an open pipe or
// socket and names its descriptor in PLK_PRESENTED_FD; one byte is written to it after the first
// frame is shown, and it is closed. Without the variable nothing is written and nothing is held.
class FirstPresentSignal {
 public:
  static constexpr const char* kVariable = "PLK_PRESENTED_FD";

  // The descriptor the variable names; only the first call in a process gets it, so a second
  // window cannot write into whatever file has since taken the closed descriptor's number.
  static FirstPresentSignal FromEnvironment();
  // The descriptor a value names: a whole number of at least 0, else none.
  static std::optional<int> ParseDescriptor(std::string_view value);

  FirstPresentSignal() = default;
  // Takes `descriptor` over: closed once written, or when this is destroyed unwritten.
  explicit FirstPresentSignal(int descriptor);
  ~FirstPresentSignal();
  FirstPresentSignal(FirstPresentSignal&& other) noexcept;
  FirstPresentSignal& operator=(FirstPresentSignal&& other) noexcept;
  FirstPresentSignal(const FirstPresentSignal&) = delete;
  FirstPresentSignal& operator=(const FirstPresentSignal&) = delete;

  // Whether a byte is still to be written.
  bool Pending() const { return descriptor_ >= 0; }
  // Called after each frame is shown: writes the byte the first time, then does nothing. A
  // launcher that has gone away costs the write and nothing else (no SIGPIPE).
  void Presented() {
    if (descriptor_ >= 0) Send();
  }

 private:
  void Send();
  void Close();
  int descriptor_ = -1;  // the launcher's pipe or socket, -1 once written or when there is none
};

}  // namespace plk
