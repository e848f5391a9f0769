/*
 * Tests an identifier's length first, then each character against plain ASCII ranges, so the
 * locale plays no part.
 */
#include "platform/services/ServiceSettings.h"

#include <algorithm>

namespace plk {

bool ServiceSettings::IsWellFormedLeaderboardId(std::string_view id) {
  return id.size() == 18 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
         });
}

}  // namespace plk
