// Trigger entries: pairs that started to overlap in the last step, told to both objects.
#include <algorithm>

#include "engine/physics/detail/physics_impl.h"

namespace sb {

// Compares this step's trigger pairs with the last step's and tells only the new ones, so a pair
// that parts and meets again is told again. If touching held (1, 4) by serial and now holds (1, 4)
// and (2, 3), only (2, 3) is entered. touching keeps plain state pointers whose serials are read
// here, so a state must leave it before it is freed.
void Physics::Impl::dispatchTriggers() {
    // Kept lists, so a step with triggers in contact allocates nothing.
    auto& now = touchingNext;
    now.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a->hasContactResponse() && b->hasContactResponse()) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // A manifold may also hold points that are merely near; only penetration counts.
            if (pt.getDistance() >= 0) continue;
            ColliderState* ca = colliderOf(a, pt.m_index0);
            ColliderState* cb = colliderOf(b, pt.m_index1);
            if (!ca || !cb || (!ca->trigger && !cb->trigger)) continue;
            // One fixed order per pair, or (a, b) and (b, a) would count as two and be told twice.
            if (cb->serial < ca->serial) std::swap(ca, cb);
            now.emplace_back(ca, cb);
        }
    }
    auto bySerial = [](const auto& x, const auto& y) {
        return std::pair(x.first->serial, x.second->serial) < std::pair(y.first->serial, y.second->serial);
    };
    // Sorting brings the duplicates from several contact points together for unique, and lets the
    // next step binary-search this list.
    std::sort(now.begin(), now.end(), bySerial);
    now.erase(std::unique(now.begin(), now.end()), now.end());

    entered.clear();
    for (const auto& p : now)
        if (!std::binary_search(touching.begin(), touching.end(), p, bySerial)) {
            // The trigger's object hears first.
            bool firstIsTrigger = p.first->trigger;
            entered.emplace_back(firstIsTrigger ? p.first->owner : p.second->owner,
                                 firstIsTrigger ? p.second->owner : p.first->owner);
        }
    std::swap(touching, now);

    for (size_t i = 0; i < entered.size(); ++i) {
        auto [t, o] = entered[i];
        if (!stillTouching(t, o)) continue;
        tell(t->object(), *o);
        if (!stillTouching(t, o)) continue;
        tell(o->object(), *t);
    }
}

// Tests that both colliders still exist and are placed, not that their shapes still overlap.
// Handlers may remove either one, so it is asked again before each call.
bool Physics::Impl::stillTouching(const Ref<Collider>& a, const Ref<Collider>& b) const {
    if (!a || !b || !a->state_ || !b->state_) return false;
    if (a->state_->place == ColliderState::Place::None || b->state_->place == ColliderState::Place::None) return false;
    return !leaving(a->object()) && !leaving(b->object()) && !a->isDestroyed() && !b->isDestroyed();
}

void Physics::Impl::tell(SceneObject& object, Collider& other) {
    ObjectRef self(&object);
    Ref<Collider> otherRef(&other);
    for (const Ref<Component>& r : object.componentRefs()) {
        Component* c = r.get();
        if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        c->onTriggerEnter(other);
        // The handler may have destroyed the object or the other collider; going on would use a
        // dead reference.
        if (!self || !otherRef) return;
    }
}

}  // namespace sb
