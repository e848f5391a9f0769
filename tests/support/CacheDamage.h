#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace plk::testing_support {

// The ways a kept cache file is found spoilt: by a killed write, a full disc, another build.
struct CacheDamage {
  const char* what;
  std::function<void(const std::filesystem::path&)> apply;
};

inline void EditBytes(const std::filesystem::path& file,
                      const std::function<void(std::string&)>& edit) {
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  edit(bytes);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::vector<CacheDamage> CacheDamages() {
  // The header is an 8-byte mark, then the key, the size and the checksum, 8 bytes each.
  return {
      {"missing", [](const auto& f) { std::filesystem::remove(f); }},
      {"empty", [](const auto& f) { std::filesystem::resize_file(f, 0); }},
      {"cut short", [](const auto& f) { EditBytes(f, [](std::string& b) { b.pop_back(); }); }},
      {"one byte longer", [](const auto& f) { EditBytes(f, [](std::string& b) { b += 'x'; }); }},
      {"a stored byte changed",
       [](const auto& f) { EditBytes(f, [](std::string& b) { b[b.size() / 2 + 20] ^= 0x40; }); }},
      {"the last stored byte changed",
       [](const auto& f) { EditBytes(f, [](std::string& b) { b.back() ^= 0x01; }); }},
      {"another build's key",
       [](const auto& f) { EditBytes(f, [](std::string& b) { b[9] ^= 0x01; }); }},
      {"a size far past the file",
       [](const auto& f) { EditBytes(f, [](std::string& b) { b[22] = 0x7f; }); }},
      {"not a cache file at all",
       [](const auto& f) { EditBytes(f, [](std::string& b) { b.assign(b.size(), 'z'); }); }},
  };
}

}  // namespace plk::testing_support
