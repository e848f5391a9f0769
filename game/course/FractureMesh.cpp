#include "game/course/FractureMesh.h"

#include "game/course/FracturePool.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Tween.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"

namespace plk {
namespace {

constexpr float kFadeTime = 1.0f;
// A burst breaks parts side by side, and a blast reaches the fragments of its neighbours' breaks
// too: room for every fragment the course's pools hold together (eight copies each of a block's
// 12, a cap's 4 and the box and spike rows' 4: 192).
constexpr size_t kBlastCapacity = 192;

// The blasts' search result, one for every broken version of every load (blasts run one at a
// time), so that neither a blast nor a load reaches the heap for it.
std::vector<Collider*>& BlastHits() {
  static std::vector<Collider*> hits = [] {
    std::vector<Collider*> v;
    v.reserve(kBlastCapacity);
    return v;
  }();
  return hits;
}

}  // namespace

void FractureMesh::Created() { BlastHits(); }

void FractureMesh::Disabled() {
  TweenRunner& tweens = Tweens();
  if (MeshRenderer* own = Node().GetComponent<MeshRenderer>()) tweens.KillTarget(*own);
  for (SceneNode* child : Node().Children())
    if (MeshRenderer* mesh = child->GetComponent<MeshRenderer>()) tweens.KillTarget(*mesh);
}

void FractureMesh::CopyColors(const glm::vec4& color) {
  for (SceneNode* child : Node().Children())
    if (MeshRenderer* mesh = child->GetComponent<MeshRenderer>()) mesh->SetColor(color);
}

void FractureMesh::StillFragments() {
  for (SceneNode* child : Node().Children())
    if (Body* body = child->GetComponent<Body>()) {
      body->SetVelocity(glm::vec3(0.0f));
      body->SetAngularVelocity(glm::vec3(0.0f));
    }
}

void FractureMesh::FractureExplosion() {
  const glm::vec3 centre = Node().Position();
  StillFragments();
  if (const PhysicsWorld* world = GetScene().GetSystem<PhysicsWorld>()) {
    std::vector<Collider*>& hits = BlastHits();
    world->OverlapSphere(centre + forceApplyOffset, radiusToAffect, layersToInclude, false, hits);
    for (Collider* hit : hits)
      if (Body* body = hit->AttachedBody())
        body->AddExplosionForce(forceToApply, centre, radiusToAffect);
  }

  Handle<FractureMesh> self(this);
  const auto fade = [&](MeshRenderer& mesh) {
    Tweens().Fade(mesh, 0.0f, {.duration = kFadeTime, .onComplete = [self] {
                                 if (FractureMesh* f = self.Get()) f->Remove();
                               }});
  };
  if (MeshRenderer* own = Node().GetComponent<MeshRenderer>()) fade(*own);
  for (SceneNode* child : Node().Children())
    if (MeshRenderer* mesh = child->GetComponent<MeshRenderer>()) fade(*mesh);
}

// The fades end together: the first completion takes the whole back, the rest find it gone.
void FractureMesh::Remove() {
  if (!Node().ActiveSelf()) return;
  if (FracturePool* pool = home.Get())
    pool->Release(&Node());
  else
    GetScene().Destroy(&Node());
}

}  // namespace plk
