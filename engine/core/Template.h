#pragma once
// A template builds an object tree. Instantiating it gives a fresh copy with
// fresh components; the builder fills in the root object it is handed.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"

namespace lumo {

struct TemplateData {
  std::string name;
  std::function<void(GameObject& root)> build;
};

class Template {
 public:
  Template() = default;
  Template(std::string name, std::function<void(GameObject& root)> build);

  explicit operator bool() const { return static_cast<bool>(data_); }
  const std::string& name() const;

  // Under `parent` (or at the scene root) keeping the built local transform.
  GameObject* Instantiate(Transform* parent = nullptr) const;
  // At a world position and rotation, under `parent`.
  GameObject* Instantiate(Vec3 position, Vec3 eulerAngles, Transform* parent = nullptr) const;

  static Template Of(const GameObject* built);

 private:
  explicit Template(std::shared_ptr<const TemplateData> d) : data_(std::move(d)) {}
  GameObject* Build(Transform* parent, const Vec3* position, const Vec3* eulerAngles) const;
  std::shared_ptr<const TemplateData> data_;
};

GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, Vec3 position, Vec3 eulerAngles = {}, Transform* parent = nullptr);
// A copy of an object that was made from a template: the template is run again
// and the copy takes the original's name, local transform and active flag.
// Objects not made from a template cannot be copied (logged, returns null).
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Vec3 position, Vec3 eulerAngles = {}, Transform* parent = nullptr);

}  // namespace lumo
