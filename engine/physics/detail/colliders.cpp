// Where each collider sits in the Bullet world: a child of its body's compound shape,
// or a collision object of its own (static, a trigger, or riding along with a body).
#include <algorithm>

#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/detail/shape_builder.h"

namespace sb {

// Made on first enable and kept through disabling, until releaseCollider. The collider pointer
// stays null except while the collider has a collision object of its own.
ColliderState& Physics::Impl::colliderState(Collider& c) {
    if (c.state_) return *c.state_;
    auto* s = new ColliderState;
    colliderStates.insert(s);
    s->object = &c.object();
    s->collider = nullptr;
    s->owner = &c;
    s->serial = c.serial_;
    c.state_ = s;
    return *s;
}

// Compares the fields with the copies buildShape took; scale and layer are not looked at here.
bool Physics::Impl::fieldsChanged(const ColliderState& s) {
    const Collider& c = *s.owner;
    return !(s.desc == c.shape()) || !(s.center == c.center) || s.trigger != c.isTrigger || s.friction != c.friction;
}

void Physics::Impl::buildShape(ColliderState& s) {
    Collider& c = *s.owner;
    s.desc = c.shape();
    s.center = c.center;
    s.scale = absScale(s.object->lossyScale());
    s.trigger = c.isTrigger;
    s.friction = c.friction;
    btQuaternion turn;
    s.shape = makeShape(s.desc, s.scale, turn, c);
    // The pose relative to the object, without the object's own position and rotation: centre (0,
    // 1, 0) under a scale of 2 sits at (0, 2, 0).
    s.local = btTransform(turn, bt(Vec3::scale(s.center, s.scale)));
}

// Undoes place() and may be called on a collider that is not placed. The shape itself is kept.
void Physics::Impl::unplace(ColliderState& s) {
    switch (s.place) {
        case ColliderState::Place::None: return;
        case ColliderState::Place::Standalone:
            dyn.removeCollisionObject(s.standalone.get());
            if (s.body) std::erase(s.body->riders, &s);
            break;
        case ColliderState::Place::InBody: {
            BodyState* b = s.body;
            // The child must leave the list before configureBody, which rebuilds the body's shape
            // from that list.
            std::erase(b->children, &s);
            configureBody(*b);
            break;
        }
    }
    s.place = ColliderState::Place::None;
    // Balances the addFollowed(1) at the end of place().
    s.object->addFollowed(-1);
    s.body = nullptr;
    s.collider = nullptr;
    std::erase(colliders, &s);
    // Pairs hold plain pointers, which must not outlive the placement because the state may be
    // deleted next.
    std::erase_if(touching, [&](const auto& p) { return p.first == &s || p.second == &s; });
}

void Physics::Impl::placeStandalone(ColliderState& s) {
    s.lastPos = s.object->position();
    s.lastRot = s.object->rotation();
    s.standalone->setWorldTransform(bt(s.lastPos, s.lastRot) * s.local);
}

void Physics::Impl::place(ColliderState& s) {
    // Bullet must let go of the old shape before buildShape replaces it. This also makes placing
    // twice harmless to the lists and the followed count.
    unplace(s);
    if (!s.wanted) return;
    buildShape(s);
    s.layer = s.object->layer();
    BodyState* body = bodyFor(*s.object);
    // Solid colliders on the body's own object make up its shape; the rest ride along.
    if (body && body->object == s.object && !s.trigger) {
        s.place = ColliderState::Place::InBody;
        s.body = body;
        auto& kids = body->children;
        // Keeps creation order whatever the order of enabling: serial 3 joining 1 and 5 goes
        // between them. configureBody relies on this for friction.
        kids.insert(std::upper_bound(kids.begin(), kids.end(), &s,
                                     [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; }),
                    &s);
        configureBody(*body);
    } else {
        s.place = ColliderState::Place::Standalone;
        s.body = body;
        s.collider = &s;
        s.standalone = std::make_unique<btCollisionObject>();
        s.standalone->setCollisionShape(s.shape.get());
        s.standalone->setUserPointer(static_cast<Proxy*>(&s));
        s.standalone->setFriction(s.friction);
        s.standalone->setRestitution(0);
        // Riders are static to Bullet as well: their pose is set from outside, and contacts never
        // push them.
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s.standalone->setCollisionFlags(flags);
        // A collider that follows a body is checked every step; a static one only when touched.
        s.standalone->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        // Before adding, so the broadphase box starts at the right place.
        placeStandalone(s);
        // The full mask lets standalone colliders pair with each other; Bullet's usual mask for
        // static objects would leave that out.
        dyn.addCollisionObject(s.standalone.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter);
        if (body) body->riders.push_back(&s);
    }
    colliders.push_back(&s);
    s.object->addFollowed(1);
}

// Called when a body enters the world, so colliders on and below its object choose their body
// afresh. One nearer to another active body stays with that one.
void Physics::Impl::replaceCollidersOf(SceneObject& o) {
    for (Collider* c : o.getAllInChildren<Collider>(true))
        if (c->state_ && c->state_->wanted) place(*c->state_);
}

void Physics::Impl::enableCollider(Collider& c) {
    ColliderState& s = colliderState(c);
    // Set before place(), which stops after unplacing when the collider is not wanted.
    s.wanted = true;
    place(s);
}

void Physics::Impl::disableCollider(Collider& c) {
    if (!c.state_) return;
    c.state_->wanted = false;
    unplace(*c.state_);
}

void Physics::Impl::releaseCollider(Collider& c) {
    if (!c.state_) return;
    // Takes the collider out of Bullet, its body's lists and the touching pairs before the state
    // they point to is deleted.
    disableCollider(c);
    colliderStates.erase(c.state_);
    delete c.state_;
    c.state_ = nullptr;
}

}  // namespace sb
