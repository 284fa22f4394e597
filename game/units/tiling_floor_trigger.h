#pragma once
// A trigger on a floor piece of an endless road: whatever enters it moves the piece (or
// another one) ahead by a fixed distance along x, so the road keeps coming. Every entry
// moves it again; what entered is not checked.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/units/unit_state.h"

class TilingFloorTrigger : public sb::Component {
public:
    float MoveOffset = 0;                        // units
    DIRECTION MoveDirection = DIRECTION::Right;  // its value is the sign of the move along x
    sb::ObjectRef ObjectToMove;                  // the floor piece

    template <class Visit> void fields(Visit& v) {
        v("MoveOffset", MoveOffset);
        v("MoveDirection", MoveDirection);
        v("ObjectToMove", ObjectToMove);
    }

    void onTriggerEnter(sb::Collider& other) override;
};
