#pragma once
#include <cstdint>

namespace plk {

// The two faces a label is drawn in.
enum class FontStyle : uint8_t { Regular, Bold };

}  // namespace plk
