#pragma once
#include <cassert>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeSlot.h"

namespace plk {

// The scene's signals: a component tells whoever subscribed that something happened (a hit
// scored, the run over) without knowing who listens, so the game's folders include only the ones
// below them. An event is any struct; its type is its channel.
//
// Raise delivers at once, on the caller's stack, to every subscriber in subscription order, so an
// order of operations the caller relies on holds exactly as with a direct call. A subscription
// made while an event is being delivered hears the events raised after it. A subscription
// belongs to a component and ends when that component is destroyed; subscribers that are inactive
// still hear their events (a hidden read-out stays current). Subscribing allocates (do it at
// Created or Started); raising allocates nothing.
class SceneEvents {
 public:
  SceneEvents() = default;
  SceneEvents(const SceneEvents&) = delete;
  SceneEvents& operator=(const SceneEvents&) = delete;

  template <class E, class C>
  void Subscribe(C& owner, void (C::*handler)(const E&)) {
    Handle<C> self(&owner);
    Channel& channel = ChannelFor(TypeSlot::Of<E>());
    channel.push_back(std::make_unique<Subscriber>(
        Subscriber{Handle<Component>(&owner), [self, handler](const void* event) {
                     if (C* c = self.Get()) (c->*handler)(*static_cast<const E*>(event));
                   }}));
  }

  template <class E>
  void Raise(const E& event) {
    const size_t slot = TypeSlot::Of<E>();
    if (slot >= channels_.size()) return;
    ++raising_;
    // A handler may subscribe more, growing this list or the table of lists: index afresh each
    // time, and stop at the subscribers there were when the event was raised.
    const size_t count = channels_[slot].size();
    bool sawDead = false;
    for (size_t i = 0; i < count; ++i) {
      Subscriber& s = *channels_[slot][i];
      if (s.owner) {
        s.deliver(&event);
      } else {
        sawDead = true;
      }
    }
    --raising_;
    if (sawDead && raising_ == 0) Prune(channels_[slot]);
  }

  // Subscribers of one event type, live or not yet pruned; tests read it.
  template <class E>
  size_t SubscriberCount() const {
    const size_t slot = TypeSlot::Of<E>();
    return slot < channels_.size() ? channels_[slot].size() : 0;
  }

 private:
  struct Subscriber {
    Handle<Component> owner;
    std::function<void(const void*)> deliver;
  };
  // Boxed so a subscriber keeps its address while a handler adds to the list.
  using Channel = std::vector<std::unique_ptr<Subscriber>>;

  Channel& ChannelFor(size_t slot) {
    if (slot >= channels_.size()) channels_.resize(slot + 1);
    return channels_[slot];
  }
  static void Prune(Channel& channel) {
    std::erase_if(channel, [](const std::unique_ptr<Subscriber>& s) { return !s->owner; });
  }

  std::vector<Channel> channels_;
  int raising_ = 0;  // nesting depth of Raise; the lists are pruned only outside it
};

}  // namespace plk
