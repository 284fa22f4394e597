#pragma once
// Object templates built in code for the prop tests: a named root, with a physics body
// when asked, as content would give them.
#include <memory>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/object_template.h"
#include "engine/physics/physics_body.h"

namespace sbtest {

inline std::shared_ptr<sb::ObjectTemplate> propTemplate(const std::string& name, bool body = false) {
    auto t = std::make_shared<sb::ObjectTemplate>();
    t->root_->name = name;
    if (body) {
        auto b = std::make_unique<sb::PhysicsBody>();
        b->useGravity = false;
        t->root_->components.push_back({&sb::ComponentRegistry::global().typeOf<sb::PhysicsBody>(), std::move(b)});
    }
    t->complete_ = true;
    return t;
}

}  // namespace sbtest
