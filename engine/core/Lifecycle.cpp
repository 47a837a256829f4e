// Objects in the world: scene builds, Awake/OnEnable/Start, activation, destruction.
#include "engine/core/World.h"

#include <algorithm>
#include <functional>

#include "engine/core/Time.h"
#include "engine/core/WorldInternal.h"

namespace lumo {

using namespace world_internal;

// ---------------------------------------------------------------------------
// Objects, activation, lifecycle

int World::currentSceneHandleForNewObjects() const {
  // Handle 0 means none. A scene being built takes precedence over the active one.
  if (impl_->buildSceneHandle != 0) return impl_->buildSceneHandle;
  if (impl_->activeHandle != 0) return impl_->activeHandle;
  // Objects made before any scene is loaded (tests) live in an untitled scene.
  auto* self = const_cast<World*>(this);
  SceneRec rec{self->impl_->nextSceneHandle++, "Untitled", -1};
  self->impl_->scenes.push_back(rec);
  // Makes this a one-time step: later calls find the active handle set and return it above.
  self->impl_->activeHandle = rec.handle;
  return rec.handle;
}

void World::Register(std::unique_ptr<GameObject> go) { objects_.push_back(std::move(go)); }

// Builds nest. While the depth is above 0, AwakeAndEnable() queues components, so a whole
// hierarchy can be put together before the first Awake().
void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
  if (buildDepth_ == 0) return;
  if (--buildDepth_ > 0) return;
  while (!impl_->pendingAwake.empty()) {
    // The batch is moved out first, so an Awake() that runs a build of its own fills and drains a
    // fresh list while this one is iterated.
    auto batch = std::move(impl_->pendingAwake);
    impl_->pendingAwake.clear();
    for (auto& ref : batch)
      if (Component* c = ref.get()) AwakeAndEnable(c);
  }
}

// Brings a component as far as its state allows and may be called repeatedly; the flags keep
// finished steps from running again. Awake() needs an active object but not an enabled component.
void World::AwakeAndEnable(Component* c) {
  if (c->destroyRequested_) return;
  GameObject* go = c->gameObject();
  if (!go->activeInHierarchy() || go->destroyed()) return;
  if (buildDepth_ > 0) {
    impl_->pendingAwake.emplace_back(c);
    return;
  }
  if (!c->awoken_) {
    // Set before the callback, so an Awake() that toggles its object or itself does not get a
    // second Awake().
    c->awoken_ = true;
    c->Awake();
  }
  // Awake() may have disabled or destroyed the component, deactivated its object, or already
  // enabled it through a nested call, so everything is tested again.
  if (c->enabled_ && !c->enabledState_ && !c->destroyRequested_ && go->activeInHierarchy()) {
    c->enabledState_ = true;
    c->OnEnable();
    // Start() is queued for RunStarts(). pendingStart_ prevents a second entry when the component
    // is switched off and on before then.
    if (!c->started_ && !c->pendingStart_) {
      c->pendingStart_ = true;
      impl_->pendingStarts.emplace_back(c);
    }
  }
}

void World::OnComponentAdded(Component* c) {
  components_.push_back(c);
  const detail::ComponentClass* k = c->class_;
  // A component without a class record goes into all three lists; otherwise the record's flags
  // choose them.
  if (!k || k->fixedUpdate) fixedUpdaters_.push_back(c);
  if (!k || k->update) updaters_.push_back(c);
  if (!k || k->lateUpdate) lateUpdaters_.push_back(c);
  detail::NoteStructureChanged();
  // Comes last, so a component added by this one's Awake() lands behind it in the lists.
  if (c->gameObject()->activeInHierarchy()) AwakeAndEnable(c);
}

void World::OnComponentEnabledChanged(Component* c, bool enabled) {
  if (!c->awoken_) return;  // Awake and OnEnable come with the object's activation
  GameObject* go = c->gameObject();
  if (enabled) {
    if (go->activeInHierarchy()) AwakeAndEnable(c);
  } else if (c->enabledState_) {
    c->enabledState_ = false;
    c->OnDisable();
  }
}

void World::OnActivationChanged(GameObject* go, bool nowActive) {
  if (nowActive)
    Activate(go);
  else
    Deactivate(go);
}

// Runs an object's own components before its children, over copies of both lists because callbacks
// may change them. A child switched off itself is skipped with its whole subtree, which stays
// inactive.
void World::Activate(GameObject* go) {
  if (go->destroyed()) return;
  std::vector<Component*> comps;
  for (auto& c : go->components_) comps.push_back(c.get());
  for (Component* c : comps) AwakeAndEnable(c);
  std::vector<Transform*> kids = go->transform_.children_;
  for (Transform* t : kids)
    if (t->gameObject()->activeSelf_) Activate(t->gameObject());
}

void World::Deactivate(GameObject* go) {
  std::vector<Component*> comps;
  for (auto& c : go->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->enabledState_) {
      c->enabledState_ = false;
      c->OnDisable();
    }
    // Deactivation stops coroutines but leaves delayed calls queued; disabling just the component
    // stops neither.
    StopRoutinesOf(c);
  }
  std::vector<Transform*> kids = go->transform_.children_;
  for (Transform* t : kids)
    if (t->gameObject()->activeSelf_) Deactivate(t->gameObject());
}

void World::RunStarts() {
  // Starts may create components that need their own Start before the frame.
  for (int guard = 0; guard < 64 && !impl_->pendingStarts.empty(); ++guard) {
    // Start() may enqueue more, so each round takes the whole list. After 64 rounds the rest waits
    // for the next call instead of holding up the frame.
    auto batch = std::move(impl_->pendingStarts);
    impl_->pendingStarts.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      // Cleared before the checks below, so a component disabled before its Start() can be queued
      // again.
      c->pendingStart_ = false;
      if (c->started_ || c->destroyRequested_) continue;
      if (!c->enabledState_) continue;  // queued again by its next OnEnable
      c->started_ = true;
      c->Start();
    }
  }
}

// Only records the request; ProcessDestroys() carries it out, so callers may destroy an object
// from within its own callbacks.
void World::RequestDestroy(GameObject* go, float delay) {
  if (!go || go->destroyed()) return;
  if (delay > 0) {
    impl_->delayedDestroys.emplace_back(go, Time::time + delay);
    return;
  }
  // Marks the whole subtree at once, so name and tag lookups skip its objects from now on. It is a
  // std::function because the lambda calls itself.
  std::function<void(GameObject*)> mark = [&](GameObject* g) {
    g->destroyRequested_ = true;
    for (auto& c : g->components_) c->destroyRequested_ = true;
    detail::NoteStructureChanged();
    for (Transform* t : g->transform_.children_) mark(t->gameObject());
  };
  mark(go);
  impl_->destroysPending = true;
}

void World::RequestDestroy(Component* c) {
  if (!c || c->destroyRequested_) return;
  c->destroyRequested_ = true;
  detail::NoteStructureChanged();
  impl_->destroysPending = true;
}

void World::MarkDontDestroyOnLoad(GameObject* go) {
  // Starts from the root even when given a child, so a hierarchy is not split between two scenes.
  GameObject* root = go->transform_.root()->gameObject();
  std::function<void(GameObject*)> move = [&](GameObject* g) {
    g->dontDestroyOnLoad_ = true;
    g->sceneHandle_ = kSurvivorSceneHandle;
    for (Transform* t : g->transform_.children_) move(t->gameObject());
  };
  move(root);
}

void World::DestroyComponentNow(Component* c) {
  if (c->enabledState_) {
    c->enabledState_ = false;
    c->OnDisable();
  }
  // A component that never woke gets no OnDestroy(), so the two callbacks stay paired.
  if (c->awoken_) c->OnDestroy();
  StopRoutinesOf(c);
  CancelInvokes(c, nullptr);
}

// Works in passes over the subtree: OnDisable() for all, OnDestroy() for all, detaching, then
// marking dead. Memory is released later by Compact().
void World::DestroyNow(GameObject* root) {
  // Collect the subtree, parents before children.
  std::vector<GameObject*> subtree;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    subtree.push_back(g);
    for (Transform* t : g->transform_.children_) collect(t->gameObject());
  };
  collect(root);
  // A separate pass, so the subtree's OnDisable() calls all come before its first OnDestroy().
  for (GameObject* g : subtree) {
    std::vector<Component*> comps;
    for (auto& c : g->components_) comps.push_back(c.get());
    for (Component* c : comps)
      if (c->enabledState_) {
        c->enabledState_ = false;
        c->OnDisable();
      }
  }
  for (GameObject* g : subtree) {
    std::vector<Component*> comps;
    for (auto& c : g->components_) comps.push_back(c.get());
    for (Component* c : comps) {
      if (c->awoken_) {
        // Cleared first, so OnDestroy() cannot run twice for one component.
        c->awoken_ = false;
        c->OnDestroy();
      }
      StopRoutinesOf(c);
      CancelInvokes(c, nullptr);
    }
  }
  SweepRoutines();
  // Detach the subtree's root from its parent.
  if (Transform* p = root->transform_.parent_) {
    auto& v = p->children_;
    // Removes the pointer from a surviving parent. Links inside the subtree can stay, since its
    // objects die together.
    v.erase(std::remove(v.begin(), v.end(), &root->transform_), v.end());
    root->transform_.parent_ = nullptr;
    detail::NoteStructureChanged();
  }
  for (GameObject* g : subtree) {
    g->destroyRequested_ = true;
    // Done last, so the callbacks above still see alive() as true.
    g->MarkDead();
    for (auto& c : g->components_) {
      c->destroyRequested_ = true;
      c->MarkDead();
    }
  }
}

void World::Compact() {
  const std::size_t before = components_.size();
  // The raw pointer lists are purged before the owning lists below free the components; the other
  // way round, alive() would read freed memory.
  components_.erase(std::remove_if(components_.begin(), components_.end(), [](Component* c) { return !c->alive(); }),
                    components_.end());
  if (components_.size() != before) {
    detail::NoteComponentsRemoved();
    for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_})
      list->erase(std::remove_if(list->begin(), list->end(), [](Component* c) { return !c->alive(); }), list->end());
  }
  for (auto& go : objects_) {
    auto& cs = go->components_;
    // A dead object is skipped because it is freed below together with its components.
    if (!go->alive()) continue;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](const std::unique_ptr<Component>& c) { return !c->alive(); }),
             cs.end());
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const std::unique_ptr<GameObject>& g) { return !g->alive(); }),
                 objects_.end());
}

void World::ProcessDestroys() {
  auto& delayed = impl_->delayedDestroys;
  // Delayed requests are handled first, so those now due are carried out in this same call.
  // Entries whose object is already gone are dropped.
  for (auto it = delayed.begin(); it != delayed.end();) {
    if (!it->first) {
      it = delayed.erase(it);
    } else if (Time::time >= it->second) {
      GameObject* g = it->first.get();
      it = delayed.erase(it);
      RequestDestroy(g, 0);
    } else {
      ++it;
    }
  }
  // Callbacks may request further destruction, which the next round picks up. After 16 rounds
  // destroysPending stays set and the rest waits for the next call.
  for (int guard = 0; guard < 16 && impl_->destroysPending; ++guard) {
    impl_->destroysPending = false;
    // Whole objects: destroy each marked subtree from its topmost marked object.
    std::vector<GameObject*> roots;
    for (auto& go : objects_) {
      if (!go->alive() || !go->destroyRequested_) continue;
      Transform* p = go->transform_.parent_;
      // With A, its child B and grandchild C all marked, only A becomes a root; DestroyNow(A)
      // takes the others with it.
      if (p && p->gameObject()->destroyRequested_) continue;
      roots.push_back(go.get());
    }
    for (GameObject* g : roots)
      if (g->alive()) DestroyNow(g);
    // Single components on surviving objects.
    std::vector<Component*> lone;
    for (Component* c : components_)
      if (c->alive() && c->destroyRequested_ && !c->gameObject()->destroyRequested_) lone.push_back(c);
    for (Component* c : lone) {
      DestroyComponentNow(c);
    }
    SweepRoutines();
    // Marked dead only after all their callbacks have run; Compact() then frees them.
    for (Component* c : lone) c->MarkDead();
    Compact();
  }
}

}  // namespace lumo
