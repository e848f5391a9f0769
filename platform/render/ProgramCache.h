#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace plk {

// Links shader programs, keeping each as the driver's program binary in the cache folder so a
// later launch on the same driver loads it instead of compiling and linking. Where the driver
// offers no binary format, or refuses a kept one (it was updated, another GPU), the program is
// compiled from its sources and the copy renewed. Needs a current GLES 3.0 context.
class ProgramCache {
 public:
  enum class Source : uint8_t {
    Compiled,  // from the sources
    Kept,      // from the binary kept in the folder
  };

  // An empty `folder` keeps nothing.
  explicit ProgramCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The linked program of these sources, its binary kept as `<folder>/<name>.program`; 0 with
  // `error` set when the sources do not compile or link.
  uint32_t Link(std::string_view name, const char* vertex, const char* fragment,
                std::string& error);
  // How the last Link came by its program.
  Source LastSource() const { return lastSource_; }

 private:
  uint32_t LoadKept(const std::filesystem::path& file, uint64_t key);
  void Keep(uint32_t program, const std::filesystem::path& file, uint64_t key);

  std::filesystem::path folder_;
  Source lastSource_ = Source::Compiled;
};

}  // namespace plk
