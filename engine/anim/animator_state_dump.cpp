// What an animator shows in the state dump: the state it plays and its parameters.
#include <typeindex>

#include "engine/anim/animator.h"
#include "engine/core/state_dump.h"

namespace sb {

// The initializer registers the callback during static initialization; the constant exists only to
// make it run. The static_cast relies on the registration being keyed by typeid(Animator).
[[maybe_unused]] static const bool dumpsAnimators = [] {
    addStateDumpComponentState(typeid(Animator), [](Component& c, FieldVisitor& v) {
        auto& a = static_cast<Animator&>(c);
        std::string state = a.currentStateName();
        float time = float(a.normalizedTime());
        bool fading = a.isInTransition();
        v("current", state);
        v("normalizedTime", time);
        v("inTransition", fading);
        const AnimatorController* controller = a.controller.get();
        // With no controller there are no parameters to list, and endRecord is reached only after
        // beginRecord has returned true.
        if (!controller || !v.beginRecord("parameters")) return;
        for (const AnimatorParameter& p : controller->parameters) {
            if (p.kind == ParameterKind::Float) {
                float f = a.getFloat(p.name);
                v(p.name.c_str(), f);
            } else {
                // Triggers come here too: getBool answers whether one is set.
                bool b = a.getBool(p.name);
                v(p.name.c_str(), b);
            }
        }
        v.endRecord();
    });
    return true;
}();

}  // namespace sb
