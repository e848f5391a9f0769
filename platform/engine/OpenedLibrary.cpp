#include "platform/engine/OpenedLibrary.h"

#include <dlfcn.h>

#include <cassert>

namespace plk {

bool OpenLibrary(const char* file, std::span<const char* const> names, std::span<void*> found,
                 std::string& why) {
  assert(names.size() == found.size());
  // Bound as each call is first made, as the linked libraries are.
  void* library = dlopen(file, RTLD_LAZY | RTLD_LOCAL);
  if (!library) {
    why = dlerror();
    return false;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    found[i] = dlsym(library, names[i]);
    if (!found[i]) {
      why = std::string(file) + " has no " + names[i];
      return false;
    }
  }
  return true;
}

}  // namespace plk
