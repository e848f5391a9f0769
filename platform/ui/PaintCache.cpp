#include "platform/ui/PaintCache.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/CacheFile.h"

namespace plk {
namespace {

std::mutex gFolderLock;  // painters read the folder on whatever thread paints
std::filesystem::path gFolder;

}  // namespace

std::filesystem::path PaintCache::Folder() {
  const std::lock_guard lock(gFolderLock);
  return gFolder;
}

void PaintCache::SetFolder(const std::filesystem::path& folder) {
  const std::lock_guard lock(gFolderLock);
  gFolder = folder;
}

bool PaintCache::Keeping() { return !Folder().empty(); }

Texture::Painter PaintCache::Kept(std::string name, Texture::Painter painter) {
  return [name = std::move(name), painter = std::move(painter)](uint8_t* pixels, int width,
                                                                int height) {
    const std::filesystem::path folder = Folder();
    // The key names the size too, so a copy of other dimensions is never read as this one.
    const uint64_t key = folder.empty() ? 0
                                        : CacheFile::ProgramKey(name + " " + std::to_string(width) +
                                                                "x" + std::to_string(height));
    if (!key) {
      painter(pixels, width, height);
      return;
    }
    const std::filesystem::path file = folder / (name + ".cache");
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    if (std::vector<uint8_t> kept; CacheFile::Read(file, key, kept) && kept.size() == bytes) {
      std::memcpy(pixels, kept.data(), bytes);
      return;
    }
    painter(pixels, width, height);
    // A copy that cannot be written costs the next launch a repaint, nothing more.
    std::string error;
    CacheFile::Write(file, key, {pixels, bytes}, error);
  };
}

}  // namespace plk
