/*
 * Works out the module folder from the program's own location, and loads a library to look up one
 * function in it.
 */
#include "app/BackendModule.h"

#include <SDL.h>

namespace plk {

std::filesystem::path BackendModule::Folder() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::filesystem::path folder =
      (std::filesystem::path(base) / kFolderFromProgram).lexically_normal();
  // SDL hands over this string to free; the path above already holds its own copy.
  SDL_free(base);
  return folder;
}

void* BackendModule::Find(const std::filesystem::path& folder, const char* file,
                          const char* function, std::string& error) {
  // An empty folder would leave a bare file name, which the system loader looks for along its own
  // search path.
  if (folder.empty()) {
    error = "the program's own folder is unknown";
    return nullptr;
  }
  const std::string path = (folder / file).string();
  void* module = SDL_LoadObject(path.c_str());
  if (!module) {
    error = SDL_GetError();
    return nullptr;
  }
  // The loader's reason names the file already.
  void* found = SDL_LoadFunction(module, function);
  if (!found) error = SDL_GetError();
  return found;
}

}  // namespace plk
