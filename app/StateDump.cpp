#include "app/StateDump.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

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
  // Written beside the target and renamed over it, so a reader never sees half a document.
  std::filesystem::path partial = file;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write '" + file.string() + "': " + std::strerror(errno);
      return false;
    }
    out << text;
    out.close();
    if (!out) {
      error = "cannot write '" + file.string() + "'";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    error = "cannot write '" + file.string() + "': " + ec.message();
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

}  // namespace plk
