/*
 * Checks the form of an SDK key and passes one event to its receiver, which is looked up by name
 * for each event, so the object may come and go between events.
 */
#include "platform/services/PrimaryAdNetwork.h"

#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"

namespace plk {

bool PrimaryAdNetwork::IsWellFormedSdkKey(std::string_view key) {
  if (key.size() != kSdkKeyLength) return false;
  for (const char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

void PrimaryAdNetwork::Hand(const Scene& scene, const std::string& receiver, std::string_view ev) {
  if (receiver.empty()) return;
  SceneNode* node = scene.FindNode(receiver);
  if (!node) return;
  for (const auto& c : node->Components())
    if (auto* r = dynamic_cast<Receiver*>(c.get()); r && c->IsActiveAndEnabled()) {
      // Only the first active receiver gets the event.
      r->onAdEventReceived(ev);
      return;
    }
}

}  // namespace plk
