/*
 * Decides whether a link may leave the game and passes accepted ones to the system's handler. Open
 * asks IsWebLink first; a refused link is reported in printable form, while an accepted one is
 * recorded before the handler is tried, so the record also holds links whose opening then failed.
 */
#include "platform/services/DesktopLinks.h"

#include <cstdio>
#include <string>

#include "platform/services/SystemHandler.h"

namespace plk {
namespace {

// Case-insensitive, as URL schemes are.
bool StartsWithScheme(std::string_view url, std::string_view scheme) {
  // The scheme has to be given in lower case, since only the url's letters are folded.
  if (url.size() < scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    const char c = url[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != scheme[i]) return false;
  }
  return true;
}

// The link as one printable line: a refused link may carry anything.
std::string Printable(std::string_view url) {
  std::string line(url);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) c = '?';
  return line;
}

}  // namespace

bool DesktopLinks::IsWebLink(std::string_view url) {
  size_t hostStart = 0;
  if (StartsWithScheme(url, "https://"))
    hostStart = 8;
  else if (StartsWithScheme(url, "http://"))
    hostStart = 7;
  else
    return false;
  if (url.size() <= hostStart || url[hostStart] == '/') return false;
  // The cast makes bytes from 0x80 up compare as large values, so UTF-8 text is not taken for
  // control characters.
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

bool DesktopLinks::Open(std::string_view url) {
  if (!IsWebLink(url)) {
    std::fprintf(stderr, "plinkora: refused to open '%s': only http and https links are opened\n",
                 Printable(url).c_str());
    return false;
  }
  const std::string link(url);
  opened_.push_back(link);
  if (!handler_) return true;
  std::string error;
  if (handler_->Open(link, error)) return true;
  std::fprintf(stderr, "plinkora: link '%s' not opened: %s\n", link.c_str(), error.c_str());
  return false;
}

}  // namespace plk
