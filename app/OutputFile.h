#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace plk {

// Writes the program's outputs (the state dump, screenshots) without ever damaging what the name
// stands for: a regular file (or a missing one) is replaced at once, the new content written beside
// it and renamed over it, so a reader sees the old document or the new one, never half of either;
// a FIFO or a character device (/dev/stdout, /dev/null) is written to as it is, never replaced by a
// file; a symbolic link is followed, and what it points to gets the same rules. Anything else (a
// directory, a block device, a socket, a dangling link) is refused.
class OutputFile {
 public:
  // Writes the content to the file it is given; false with `error` set when it could not.
  using Writer = std::function<bool(const std::filesystem::path& file, std::string& error)>;

  // Whether `target` can be written, judged before anything runs: false with `why` set for a kind
  // of file that is refused or a folder that does not exist.
  static bool Check(const std::filesystem::path& target, std::string& why);
  // Writes through `writer` by the rules above; false with `error` set.
  static bool Write(const std::filesystem::path& target, const Writer& writer, std::string& error);
};

}  // namespace plk
