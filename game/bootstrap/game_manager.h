#pragma once
// The game scene's level: builds the content of the current level and dresses it with
// one of the interchangeable environments and that environment's ambient light.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/lazy_asset_ref.h"
#include "engine/core/object_template.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class GameManager : public sb::Component {
public:
    // Read when built: a run builds one or two of them.
    std::vector<sb::LazyAssetRef<sb::ObjectTemplate>> levels;        // indexed by level id
    std::vector<sb::LazyAssetRef<sb::ObjectTemplate>> environments;  // scenery sets, one chosen at random
    // Ambient colours of the environment with the same index.
    std::vector<sb::Color> environmentLightsSky;
    std::vector<sb::Color> environmentLightsEquator;
    std::vector<sb::Color> environmentLightsGround;

    // The world's most recently started game manager.
    static sb::Ref<GameManager>& instance(sb::World& world);

    template <class Visit> void fields(Visit& v) {
        v("levels", levels);
        v("environments", environments);
        v("environmentLightsSky", environmentLightsSky);
        v("environmentLightsEquator", environmentLightsEquator);
        v("environmentLightsGround", environmentLightsGround);
    }

    void start() override;

private:
    void buildLevel(int id);
    void buildEnvironment();
};
