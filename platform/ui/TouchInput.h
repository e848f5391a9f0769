#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneMemory.h"

namespace plk {

// The finger-down listener: raises its event on every finger press on the course (a click, a
// touch or the space bar; see InputRouter). Whether a press that lands on an active control also
// counts as a course press is its setting.
class TouchInput final : public Component {
 public:
  using Handler = std::function<void(glm::vec2 screenPosition)>;

  // A press that lands on an active control also counts as a course press (the game turns it off).
  bool countPressesOnControls = true;

  // Returns an id for RemoveFingerDownListener. Handlers run in the order added.
  int AddFingerDownListener(Handler handler);
  void RemoveFingerDownListener(int id);
  void RemoveAllListeners() { handlers_.clear(); }
  size_t ListenerCount() const { return handlers_.size(); }
  // Room for `count` listeners, so adding up to that many allocates nothing.
  void ReserveListeners(size_t count) { handlers_.reserve(count); }

  // Raises the event (the input router calls it).
  void FingerDown(glm::vec2 screenPosition);

  // Only active listeners hear presses.
  void Enabled() override;
  void Disabled() override;

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  SceneVector<Entry> handlers_;  // in the scene's memory
  int nextId_ = 1;
};

}  // namespace plk
