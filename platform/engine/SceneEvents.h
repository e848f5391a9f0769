#pragma once
#include <cassert>
#include <cstring>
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
// still hear their events (a hidden read-out stays current). Subscribing may grow a list (do it at
// Created or Started); raising allocates nothing.
class SceneEvents {
 public:
  SceneEvents() = default;
  SceneEvents(const SceneEvents&) = delete;
  SceneEvents& operator=(const SceneEvents&) = delete;

  template <class E, class C>
  void Subscribe(C& owner, void (C::*handler)(const E&)) {
    static_assert(sizeof handler <= sizeof(Subscriber::handler));
    Subscriber s{Handle<Component>(&owner),
                 [](Component& c, const Subscriber& self, const void* e) {
                   void (C::*h)(const E&);
                   std::memcpy(&h, self.handler, sizeof h);
                   (static_cast<C&>(c).*h)(*static_cast<const E*>(e));
                 }};
    std::memcpy(s.handler, &handler, sizeof handler);
    Channel& channel = ChannelFor(TypeSlot::Of<E>());
    // The subscribers of the last load make room for those of this one.
    if (channel.size() == channel.capacity() && raising_ == 0) Prune(channel);
    channel.push_back(s);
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
      const Subscriber s = channels_[slot][i];  // a copy: a handler may grow the list
      if (Component* owner = s.owner.Get()) {
        s.deliver(*owner, s, &event);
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
  // The handler is a member function of the owner's class, kept as bytes and called back as
  // that type by `deliver`: no subscription boxes a closure.
  struct Subscriber {
    Handle<Component> owner;
    void (*deliver)(Component& owner, const Subscriber& self, const void* event);
    alignas(void (Component::*)()) unsigned char handler[sizeof(void(Component::*)())];
  };
  using Channel = std::vector<Subscriber>;

  Channel& ChannelFor(size_t slot) {
    if (slot >= channels_.size()) channels_.resize(slot + 1);
    return channels_[slot];
  }
  static void Prune(Channel& channel) {
    std::erase_if(channel, [](const Subscriber& s) { return !s.owner; });
  }

  std::vector<Channel> channels_;
  int raising_ = 0;  // nesting depth of Raise; the lists are pruned only outside it
};

}  // namespace plk
