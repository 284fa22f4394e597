#pragma once
// What a query may answer: layers in its mask, triggers if asked for, nothing on its
// way out; private to the physics floor.
#include <btBulletDynamicsCommon.h>

#include "engine/core/layers.h"
#include "engine/physics/detail/proxy.h"

namespace sb {

struct QueryFilter {
    LayerMask mask;
    bool triggers;

    bool acceptsObject(const btCollisionObject* o) const {
        auto* p = static_cast<Proxy*>(o->getUserPointer());
        if (!p) return false;
        int layer = p->object->layer();
        if (!((mask >> layer) & 1u)) return false;
        return !leaving(*p->object);
    }
    bool acceptsCollider(const ColliderState* c) const {
        return c && c->owner && !c->owner->isDestroyed() && (triggers || !c->owner->isTrigger);
    }
};

}  // namespace sb
