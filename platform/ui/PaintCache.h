#pragma once
#include <filesystem>
#include <string>

#include "platform/render/Texture.h"

namespace plk {

// Painted pictures kept in the cache folder, so a later launch of the same build reads the pixels
// instead of painting them again. A copy that is missing, damaged or another build's is painted
// afresh and written over.
class PaintCache {
 public:
  // Where the copies are kept; empty (the default, and headless) keeps none. Set at start-up,
  // before anything paints.
  static void SetFolder(const std::filesystem::path& folder);
  // Whether a folder is set: what is painted is then kept there.
  static bool Keeping();
  // The folder set, empty when none is.
  static std::filesystem::path Folder();
  // `painter`, its pixels kept as `<folder>/<name>.cache`. `name` is unique to the picture.
  static Texture::Painter Kept(std::string name, Texture::Painter painter);
};

}  // namespace plk
