#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plk {

// Work kept between launches in the cache folder: a file of bytes made under a key (a hash of what
// made them), with a checksum. A file that is missing, cut short, damaged or made under another key
// reads as absent, so the caller makes the bytes again and writes them over it. Writes go to a
// scratch file renamed into place: a launch killed mid-write leaves the old file or none.
class CacheFile {
 public:
  // 64-bit FNV-1a of `bytes`, continuing from `hash`.
  static uint64_t Hash(std::span<const uint8_t> bytes, uint64_t hash = kHashStart);
  static uint64_t Hash(std::string_view text, uint64_t hash = kHashStart);
  // A key that changes whenever the running program is rebuilt (its linker's build id) mixed with
  // `what`; 0 where the program carries no build id, and then nothing should be cached.
  static uint64_t ProgramKey(std::string_view what);

  // The bytes of `file` made under `key`, in `out`; false (and `out` empty) when there are none.
  static bool Read(const std::filesystem::path& file, uint64_t key, std::vector<uint8_t>& out);
  // Stores `bytes` under `key`, creating the folder; false with `error` set when it cannot.
  static bool Write(const std::filesystem::path& file, uint64_t key, std::span<const uint8_t> bytes,
                    std::string& error);

  static constexpr uint64_t kHashStart = 14695981039346656037ull;
};

}  // namespace plk
