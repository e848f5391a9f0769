#pragma once
#include <string_view>

#include "platform/engine/SceneSystem.h"

namespace plk {

// Opens links with the system's handler (the browser, the store). Components reach it as the
// scene's system:
//   GetScene().GetSystem<LinkOpener>()->Open(androidURL);
class LinkOpener : public SceneSystem {
 public:
  ~LinkOpener() override = default;
  // Opens `url` and returns at once; false when the link was refused or could not be opened.
  virtual bool Open(std::string_view url) = 0;
};

}  // namespace plk
