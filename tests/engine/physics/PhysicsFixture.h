// Shared fixture of the physics tests: a world with one fixed step per frame, builders for
// the usual bodies and a component that records the contact hooks it receives.
// Main thread only.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {

// Records every contact hook as "Kind:OtherObjectName".
class ContactLog : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Add("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Add("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override {
    Add("CollisionEnter", c.collider);
    lastEnter.emplace_back(c.rigidbody, c.contacts.empty() ? glm::vec3(0) : c.contacts.front().normal);
  }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c.collider); }

  [[nodiscard]] int Count(const std::string& kind) const {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(kind + ":", 0) == 0; }));
  }

  std::vector<std::string> events;
  std::vector<std::pair<Rigidbody*, glm::vec3>> lastEnter;  // other body and first normal per enter

 private:
  void Add(const char* kind, const Collider& other) {
    events.push_back(std::string(kind) + ":" + other.gameObject().Name());
  }
};

class PhysicsTest : public TestWorld {
 protected:
  PhysicsTest() : TestWorld(0.02f) {}

  PhysicsWorld& Physics() { return world->System<PhysicsWorld>(); }

  static GameObject& MakeBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                             bool trigger = false) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(position);
    auto& box = go.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return go;
  }

  static GameObject& MakeSphere(const std::string& name, const glm::vec3& position, float radius) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(position);
    go.AddComponent<SphereCollider>().SetRadius(radius);
    return go;
  }
};

}  // namespace engine::testing
