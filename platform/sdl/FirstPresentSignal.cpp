#include "platform/sdl/FirstPresentSignal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace plk {

FirstPresentSignal FirstPresentSignal::FromEnvironment() {
  static std::atomic_flag taken = ATOMIC_FLAG_INIT;
  const char* value = std::getenv(kVariable);
  if (!value) return {};
  const std::optional<int> descriptor = ParseDescriptor(value);
  // Only a pipe the launcher opened is ours to write into and close: a number that names nothing,
  // a standard stream or a file is a launcher's mistake, and writing there would corrupt it.
  struct stat named {};
  if (!descriptor || *descriptor <= STDERR_FILENO || fstat(*descriptor, &named) != 0 ||
      !S_ISFIFO(named.st_mode) || taken.test_and_set())
    return {};
  // Programs this one starts (a link opener) must not hold the launcher's pipe open.
  fcntl(*descriptor, F_SETFD, FD_CLOEXEC);
  return FirstPresentSignal(*descriptor);
}

std::optional<int> FirstPresentSignal::ParseDescriptor(std::string_view value) {
  int descriptor = -1;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, descriptor);
  if (value.empty() || error != std::errc() || stop != end || descriptor < 0) return std::nullopt;
  return descriptor;
}

FirstPresentSignal::FirstPresentSignal(int descriptor) : descriptor_(descriptor) {}

FirstPresentSignal::~FirstPresentSignal() { Close(); }

FirstPresentSignal::FirstPresentSignal(FirstPresentSignal&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

FirstPresentSignal& FirstPresentSignal::operator=(FirstPresentSignal&& other) noexcept {
  if (this != &other) {
    Close();
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

// A write to a pipe whose reader has gone raises SIGPIPE, which would end the game: it is held
// back on this thread for the write, and taken off again if the write raised it.
void FirstPresentSignal::Send() {
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  const char byte = 1;
  ssize_t written = 0;
  do {
    written = write(descriptor_, &byte, 1);
  } while (written < 0 && errno == EINTR);
  if (written < 0 && errno == EPIPE) {
    const timespec none{};
    sigtimedwait(&pipeSignal, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  Close();
}

void FirstPresentSignal::Close() {
  if (descriptor_ >= 0) close(descriptor_);
  descriptor_ = -1;
}

}  // namespace plk
