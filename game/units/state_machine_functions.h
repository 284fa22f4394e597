#pragma once
// Attached to animation states whose end means the unit may act again: leaving such a
// state sends "Ready" to the animated model, where the unit animator passes it on.
#include "engine/anim/controller.h"

class StateMachineFunctions : public sb::StateBehaviour {
public:
    bool NotifyAnimatorOnFinish = false;

    template <class Visit> void fields(Visit& v) { v("NotifyAnimatorOnFinish", NotifyAnimatorOnFinish); }

    void onStateExit(sb::Animator& animator, const sb::AnimatorState& state) override;
};
