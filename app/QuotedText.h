#pragma once
#include <string>
#include <string_view>

namespace plk {

// How error lines show what the user gave: at most kShownLength characters (a cut is marked with
// "..."), control bytes as \n, \t or \xNN, so a stray binary file or a megabyte line stays one
// readable line on the terminal.
constexpr size_t kShownLength = 80;
constexpr size_t kShownPathLength = 240;

// `text` made safe and at most `limit` characters long (file names get more room).
std::string Shown(std::string_view text, size_t limit = kShownLength);
// The same between single quotes.
std::string Quoted(std::string_view text, size_t limit = kShownLength);

}  // namespace plk
