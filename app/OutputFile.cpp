#include "app/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "app/QuotedText.h"

namespace plk {
namespace {

namespace fs = std::filesystem;

enum class Kind : uint8_t {
  Missing,  // created by a rename
  Regular,  // replaced by a rename
  Stream,   // a FIFO or character device: written in place
  Refused,
};

// Links followed before giving up, as the system's own limit would.
constexpr int kMaxLinks = 40;

// What `target` stands for once links are followed; `resolved` is the name to write to: the file
// a chain of links ends at (the links stay links), or `target` itself for a stream.
Kind Classify(const fs::path& target, fs::path& resolved, std::string& why) {
  resolved = target;
  struct stat info {};
  // /dev/stdout leads through /proc/self/fd/1 to a pipe that no path names: streams are opened by
  // the name given, so they are told apart before any link is read.
  if (::stat(target.c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)))
    return Kind::Stream;
  for (int links = 0;; ++links) {
    if (::lstat(resolved.c_str(), &info) != 0) {
      if (errno == ENOENT) return Kind::Missing;
      why = std::strerror(errno);
      return Kind::Refused;
    }
    if (!S_ISLNK(info.st_mode)) break;
    std::error_code ec;
    const fs::path next = fs::read_symlink(resolved, ec);
    if (ec || links == kMaxLinks) {
      why = ec ? ec.message() : std::strerror(ELOOP);
      return Kind::Refused;
    }
    resolved = next.is_absolute() ? next : resolved.parent_path() / next;
  }
  if (S_ISREG(info.st_mode)) return Kind::Regular;
  why = S_ISDIR(info.st_mode) ? "it is a directory"
                              : "it is not a file, a FIFO or a character device";
  return Kind::Refused;
}

std::string Named(const fs::path& target) { return Quoted(target.string(), kShownPathLength); }

}  // namespace

bool OutputFile::Check(const fs::path& target, std::string& why) {
  fs::path resolved;
  std::string reason;
  const Kind kind = Classify(target, resolved, reason);
  if (kind == Kind::Missing) {
    const fs::path folder = resolved.parent_path().empty() ? fs::path(".") : resolved.parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) reason = "its folder does not exist";
  }
  if (kind != Kind::Refused && reason.empty()) return true;
  why = "cannot write " + Named(target) + ": " + reason;
  return false;
}

bool OutputFile::Write(const fs::path& target, const Writer& writer, std::string& error) {
  fs::path resolved;
  std::string why;
  const Kind kind = Classify(target, resolved, why);
  if (kind == Kind::Refused) {
    error = "cannot write " + Named(target) + ": " + why;
    return false;
  }
  if (kind == Kind::Stream) return writer(resolved, error);

  // A fresh name of our own beside the target, so the rename stays on one file system and no
  // one else's file is written through.
  std::string hidden = ".";  // appended: GCC 12 warns of "." + std::string&& (-Wrestrict)
  hidden += resolved.filename().string();
  hidden += ".XXXXXX";
  std::string pattern = (resolved.parent_path() / hidden).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    error = "cannot write " + Named(target) + ": " + std::strerror(errno);
    return false;
  }
  struct stat old {};
  const mode_t mode =
      kind == Kind::Regular && ::stat(resolved.c_str(), &old) == 0 ? old.st_mode & 07777 : 0644;
  ::fchmod(fd, mode);
  ::close(fd);
  const fs::path partial = pattern;
  if (!writer(partial, error)) {
    ::unlink(partial.c_str());
    return false;
  }
  if (::rename(partial.c_str(), resolved.c_str()) != 0) {
    error = "cannot write " + Named(target) + ": " + std::strerror(errno);
    ::unlink(partial.c_str());
    return false;
  }
  return true;
}

}  // namespace plk
