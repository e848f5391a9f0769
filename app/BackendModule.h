#pragma once
#include <filesystem>
#include <string>

namespace plk {

// The loadable modules the optional back ends are built as (sound, desktop notifications), so a
// run that never uses one never maps the libraries under it. Each exports one C function.
class BackendModule {
 public:
  // The modules' folder from the program's: the same in the build tree as in an install.
  static constexpr const char* kFolderFromProgram = PLK_MODULE_FOLDER;
  static constexpr const char* kMixer = PLK_MIXER_MODULE;
  static constexpr const char* kNotifier = PLK_NOTIFIER_MODULE;

  // Where the running program's modules are; empty when its own folder cannot be found.
  static std::filesystem::path Folder();

  // Loads `folder`/`file` and finds `function` in it; null with `error` saying why when it cannot.
  // A loaded module stays for the process: what its libraries set up (glib's types, SDL2_mixer's
  // decoders) is not made to be taken down.
  static void* Find(const std::filesystem::path& folder, const char* file, const char* function,
                    std::string& error);
};

}  // namespace plk
