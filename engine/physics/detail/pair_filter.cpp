#include "engine/physics/detail/pair_filter.h"

#include "engine/core/layers.h"
#include "engine/physics/detail/proxy.h"

namespace sb {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = static_cast<Proxy*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    auto* b = static_cast<Proxy*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (!a || !b || a->object == b->object) return false;
    if (a->body && a->body == b->body) return false;
    if (!Layers::collides(a->object->layer(), b->object->layer())) return false;
    // A body whose colliders are all triggers takes part only through them.
    if ((!a->collider && a->body->children.empty()) || (!b->collider && b->body->children.empty())) return false;
    bool triggerA = a->collider && a->collider->trigger;
    bool triggerB = b->collider && b->collider->trigger;
    // Trigger contacts need a body on one side; solid contacts a body that responds.
    if (triggerA || triggerB) return a->body || b->body;
    return isDynamic(*a) || isDynamic(*b);
}

}  // namespace sb
