#pragma once
// What the wave sequence asks of the pointer that shows the player the way on when an
// area is cleared. The HUD's HandPointer answers it; find it with
// `world.findActive<NextAreaPointer>()`.
class NextAreaPointer {
public:
    virtual ~NextAreaPointer() = default;
    // Starts blinking after its delay; again moves the start to the later call.
    virtual void ActivateHandPointer() = 0;
    // The running blink ends; no new one starts.
    virtual void DeActivateHandPointer() = 0;
};
