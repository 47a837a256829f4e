// Templates and Instantiate.
#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/WorldInternal.h"

namespace lumo {

// ---------------------------------------------------------------------------
// Templates

Template::Template(std::string name, std::function<void(GameObject& root)> build)
    : data_(std::make_shared<TemplateData>(TemplateData{std::move(name), std::move(build)})) {}

const std::string& Template::name() const {
  // Static because the function returns a reference, which must outlive the call even for an empty
  // template.
  static const std::string empty;
  return data_ ? data_->name : empty;
}

Template Template::Of(const GameObject* built) { return built ? Template(built->origin()) : Template(); }

GameObject* Template::Instantiate(Transform* parent) const { return Build(parent, nullptr, nullptr); }

GameObject* Template::Instantiate(Vec3 position, Vec3 eulerAngles, Transform* parent) const {
  return Build(parent, &position, &eulerAngles);
}

// Shared by both Instantiate overloads. A null position or rotation means that what the builder
// set is kept.
GameObject* Template::Build(Transform* parent, const Vec3* position, const Vec3* eulerAngles) const {
  if (!data_) {
    Log::Error("Instantiate: the template is empty.");
    return nullptr;
  }
  World& w = World::Get();
  // Between BeginBuild and EndBuild the new objects' Awake is held back, so it sees the finished
  // tree at its final place. Each BeginBuild needs its EndBuild.
  w.BeginBuild();
  GameObject* root = GameObject::Create(data_->name, parent);
  // Remembering the template on the root is what later lets Template::Of and CopyOf build the
  // object again.
  root->origin_ = data_;
  if (data_->build) data_->build(*root);
  // Applied after the builder, so the caller's world values replace any the builder gave the root.
  if (position) root->transform()->SetPosition(*position);
  if (eulerAngles) root->transform()->SetEulerAngles(*eulerAngles);
  w.EndBuild();
  return root;
}

GameObject* Instantiate(const Template& t, Transform* parent) { return t.Instantiate(parent); }
GameObject* Instantiate(const Template& t, Vec3 position, Vec3 eulerAngles, Transform* parent) {
  return t.Instantiate(position, eulerAngles, parent);
}

namespace {
// Runs the original's template again rather than duplicating its state. Only the root's name, tag,
// layer, local transform and active flag are carried over; component fields and children come out
// as the builder makes them.
GameObject* CopyOf(GameObject* original, Transform* parent, const Vec3* position, const Vec3* euler) {
  if (!original || !original->origin()) {
    Log::Error("Instantiate: '" + (original ? original->name : std::string("null")) + "' was not made from a template.");
    return nullptr;
  }
  World& w = World::Get();
  w.BeginBuild();  // the copy's Awake waits until its fields match the original
  GameObject* copy = Template::Of(original).Instantiate(parent);
  copy->name = original->name;
  copy->tag = original->tag;
  copy->layer = original->layer;
  Transform* t = copy->transform();
  t->localPosition = original->transform()->localPosition;
  t->localEulerAngles = original->transform()->localEulerAngles;
  t->localScale = original->transform()->localScale;
  // The world values come after the copied local ones and replace them. Without them the copy
  // keeps the original's local values, so under another parent it can stand elsewhere in the
  // world.
  if (position) t->SetPosition(*position);
  if (euler) t->SetEulerAngles(*euler);
  copy->SetActive(original->activeSelf());
  w.EndBuild();
  return copy;
}
}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) { return CopyOf(original, parent, nullptr, nullptr); }
GameObject* Instantiate(GameObject* original, Vec3 position, Vec3 eulerAngles, Transform* parent) {
  return CopyOf(original, parent, &position, &eulerAngles);
}

}  // namespace lumo
