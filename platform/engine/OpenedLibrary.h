#pragma once
#include <cstring>
#include <span>
#include <string>
#include <utility>

namespace plk {

// A system library opened when first needed instead of linked: a run that never needs it maps
// neither it nor the libraries under it. Finds each of `names` in the library `file` (a soname)
// into `found`, in order; false with `why` when the library or a name cannot be found. An opened
// library stays for the process, as what it sets up is not made to be taken down.
bool OpenLibrary(const char* file, std::span<const char* const> names, std::span<void*> found,
                 std::string& why);

// `Calls`, a struct of function pointers only, one for each of `names` in order, filled from
// `file` at the first call; null with `why` ever after when it could not be.
template <typename Calls, size_t N>
const Calls* OpenCalls(const char* file, const char* const (&names)[N], std::string& why) {
  static_assert(sizeof(Calls) == N * sizeof(void*));
  static const std::pair<Calls, std::string> opened = [&] {
    std::pair<Calls, std::string> o{};
    void* found[N] = {};
    if (OpenLibrary(file, names, found, o.second)) std::memcpy(&o.first, found, sizeof found);
    return o;
  }();
  if (!opened.second.empty()) {
    why = opened.second;
    return nullptr;
  }
  return &opened.first;
}

}  // namespace plk
