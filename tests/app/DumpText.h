#pragma once
#include <cstdlib>
#include <string>

namespace plk::testing_support {

// Reading a state dump's JSON text as the end-to-end tests do: by its fields' text.
inline bool Has(const std::string& json, const std::string& text) {
  return json.find(text) != std::string::npos;
}

// The integer after the first `"key": ` of the dump; -1 when there is none.
inline int Int(const std::string& json, const std::string& key) {
  const std::string field = "\"" + key + "\": ";
  const size_t at = json.find(field);
  return at == std::string::npos ? -1 : std::atoi(json.c_str() + at + field.size());
}

}  // namespace plk::testing_support
