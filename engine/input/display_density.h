#pragma once
// How large the window's pixels are on the glass, for controls that must stay big
// enough for a thumb whatever the screen. The platform's window answers; a world
// without one (headless runs, tests) knows nothing, and callers take a default.
#include <memory>

namespace sb {

class World;

class DisplayDensity {
public:
    virtual ~DisplayDensity() = default;
    // Window pixels (those of pointers and the interface) per inch; 0 when unknown.
    virtual float pixelsPerInch() const = 0;

    // Replaces the world's answer.
    static void install(World& world, std::unique_ptr<DisplayDensity> density);
    static void uninstall(World& world);
    // Null when nothing answers.
    static const DisplayDensity* find(const World& world);
};

// A density given outright (a test, a device whose size is known).
class FixedDisplayDensity : public DisplayDensity {
public:
    explicit FixedDisplayDensity(float pixelsPerInch) : ppi_(pixelsPerInch) {}
    float pixelsPerInch() const override { return ppi_; }

private:
    float ppi_;
};

}  // namespace sb
