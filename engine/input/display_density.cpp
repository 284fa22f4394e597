#include "engine/input/display_density.h"

#include "engine/core/world.h"

namespace sb {

namespace {
// The world keeps services by their exact type, so the interface sits in a holder.
struct DensityHolder {
    std::unique_ptr<DisplayDensity> density;
};
}  // namespace

void DisplayDensity::install(World& world, std::unique_ptr<DisplayDensity> density) {
    if (auto* h = world.service<DensityHolder>()) h->density = std::move(density);
    else world.setService(std::make_unique<DensityHolder>(DensityHolder{std::move(density)}));
}

void DisplayDensity::uninstall(World& world) {
    if (auto* h = world.service<DensityHolder>()) h->density.reset();
}

const DisplayDensity* DisplayDensity::find(const World& world) {
    auto* h = world.service<DensityHolder>();
    return h ? h->density.get() : nullptr;
}

}  // namespace sb
