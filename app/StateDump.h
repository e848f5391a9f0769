#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/JsonWriter.h"

namespace plk {

// The --dump-state document: one JSON object whose fields come from contributors. The runner adds
// frame, time, timeScale and prefs; each part of the game adds its own (gameState, player, labels,
// ...) where it is wired into the app:
//   dump.Add("hits", [&scene](JsonWriter& json) { json.Int(...); });
// A contributor writes exactly one JSON value (a number, a string, an object...). It runs only when
// the document is written, so it reads the state at the program's end.
class StateDump {
 public:
  using Contributor = std::function<void(JsonWriter&)>;

  // Fields are written in the order added; adding a name again replaces its contributor in place.
  void Add(std::string name, Contributor contributor);
  bool Has(const std::string& name) const;

  std::string ToJson() const;
  // Writes the document to `file`; false with `error` set when it cannot be written.
  bool WriteFile(const std::filesystem::path& file, std::string& error) const;

 private:
  struct Field {
    std::string name;
    Contributor write;
  };
  std::vector<Field> fields_;
};

}  // namespace plk
