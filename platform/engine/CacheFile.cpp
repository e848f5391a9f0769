#include "platform/engine/CacheFile.h"

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#endif

namespace plk {
namespace {

constexpr std::array<char, 8> kMagic = {'P', 'L', 'K', 'C', 'A', 'C', 'H', 'E'};

// The file starts with this, then `size` bytes whose hash is `checksum`.
struct Header {
  std::array<char, 8> magic;
  uint64_t key;
  uint64_t size;
  uint64_t checksum;
};

#if defined(__linux__)
// The main program's NT_GNU_BUILD_ID note, found among its loaded segments.
int FindBuildId(dl_phdr_info* info, size_t, void* data) {
  auto& id = *static_cast<std::span<const uint8_t>*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    const auto* at = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
    const uint8_t* end = at + ph.p_memsz;
    while (at + sizeof(ElfW(Nhdr)) <= end) {
      ElfW(Nhdr) note;
      std::memcpy(&note, at, sizeof note);
      const uint8_t* name = at + sizeof note;
      // Name and descriptor are each padded to 4 bytes: a name of 5 takes (5 + 3) & ~3 = 8.
      const uint8_t* desc = name + ((note.n_namesz + 3) & ~3u);
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
          std::memcmp(name, "GNU", 4) == 0 && desc + note.n_descsz <= end) {
        // The span points into the program's mapped image, not a copy, so it stays usable after
        // the walk.
        id = {desc, note.n_descsz};
        return 1;
      }
      at = desc + ((note.n_descsz + 3) & ~3u);
    }
  }
  // A nonzero result ends dl_iterate_phdr, so the ids of shared libraries are never taken.
  return 1;  // the first object listed is the program itself
}
#endif

std::span<const uint8_t> BuildId() {
  std::span<const uint8_t> id;
#if defined(__linux__)
  dl_iterate_phdr(FindBuildId, &id);
#endif
  return id;
}

// The checksum of a file's bytes: FNV-1a's step taken a word at a time (eight times fewer steps
// over megabytes of cached pictures and sounds), the last few bytes one at a time. Each step is
// a bijection of the running value, so any one changed word changes the result.
uint64_t Checksum(std::span<const uint8_t> bytes) {
  constexpr uint64_t kPrime = 1099511628211ull;
  uint64_t hash = CacheFile::kHashStart;
  size_t i = 0;
  for (; i + sizeof(uint64_t) <= bytes.size(); i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    hash = (hash ^ word) * kPrime;
  }
  for (; i < bytes.size(); ++i) hash = (hash ^ bytes[i]) * kPrime;
  return hash;
}

}  // namespace

uint64_t CacheFile::Hash(std::span<const uint8_t> bytes, uint64_t hash) {
  // XOR comes before the multiply, as FNV-1a needs; the unsigned product wraps modulo 2^64.
  for (const uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

uint64_t CacheFile::Hash(std::string_view text, uint64_t hash) {
  return Hash({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, hash);
}

uint64_t CacheFile::ProgramKey(std::string_view what) {
  static const std::span<const uint8_t> id = BuildId();
  if (id.empty()) return 0;
  // The id's hash seeds the hash of the text, so both feed the key.
  const uint64_t key = Hash(what, Hash(id));
  // 0 is reserved for a missing build id, so a real hash of 0 becomes 1.
  return key ? key : 1;
}

bool CacheFile::Read(const std::filesystem::path& file, uint64_t key, std::vector<uint8_t>& out) {
  out.clear();
  std::ifstream in(file, std::ios::binary);
  Header header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
  if (header.magic != kMagic || header.key != key) return false;
  // The size is checked against the file's before anything that large is allocated.
  std::error_code ec;
  const uintmax_t fileSize = std::filesystem::file_size(file, ec);
  if (ec || fileSize != sizeof header + header.size) return false;
  out.resize(header.size);
  if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size())) ||
      Checksum(out) != header.checksum) {
    out.clear();
    return false;
  }
  return true;
}

bool CacheFile::Write(const std::filesystem::path& file, uint64_t key,
                      std::span<const uint8_t> bytes, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path scratch = file;
  scratch += ".part";
  {
    std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    const Header header{kMagic, key, bytes.size(), Checksum(bytes)};
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      error = "cannot write " + scratch.string();
      std::filesystem::remove(scratch, ec);
      return false;
    }
  }
  std::filesystem::rename(scratch, file, ec);
  if (ec) {
    error = "cannot replace " + file.string() + ": " + ec.message();
    std::filesystem::remove(scratch, ec);
    return false;
  }
  return true;
}

}  // namespace plk
