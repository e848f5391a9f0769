/*
 * Keeps a list of named writers and runs them in order to build one JSON object. WriteFile
 * finishes that text first, then gives OutputFile a function that writes it to whatever path it is
 * handed.
 */
#include "app/StateDump.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "app/OutputFile.h"

namespace plk {

void StateDump::Add(std::string name, Contributor contributor) {
  for (Field& f : fields_)
    if (f.name == name) {
      f.write = std::move(contributor);
      return;
    }
  fields_.push_back({std::move(name), std::move(contributor)});
}

bool StateDump::Has(const std::string& name) const {
  for (const Field& f : fields_)
    if (f.name == name) return true;
  return false;
}

std::string StateDump::ToJson() const {
  JsonWriter json;
  json.BeginObject();
  for (const Field& f : fields_) {
    json.Key(f.name);
    f.write(json);
  }
  json.EndObject();
  return json.Text();
}

bool StateDump::WriteFile(const std::filesystem::path& file, std::string& error) const {
  const std::string text = ToJson();
  return OutputFile::Write(
      file,
      [&text, &file](const std::filesystem::path& to, std::string& why) {
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        if (out) out << text;
        // Closing flushes the buffered text, so a write that fails only then, as on a full disk,
        // is still reported.
        if (out) out.close();
        if (out) return true;
        why = "cannot write '" + file.string() + "': " + std::strerror(errno);
        return false;
      },
      error);
}

}  // namespace plk
