#pragma once
// Reads the pairs Bullet found touching in a step out of its manifolds and hands them to the
// ContactTracker, which keeps the Bullet-free side of contacts (events, their order, delivery).
class btDispatcher;

namespace plk {

class ContactTracker;

// After each step: every pair of colliders touching now, with its points, once the step is over.
void CollectContacts(btDispatcher& dispatcher, ContactTracker& contacts);

}  // namespace plk
