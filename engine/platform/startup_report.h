#pragma once
// --startup-report: from main to the first interactive frame, stage by stage (STARTUP),
// and for every later scene load, from the load to the end of its first frame
// (SCENELOAD). A scene takes input from its second frame on: its first frame runs the
// starts that build the interface, so the end of that frame is where a start ends.
#include <memory>

#include "engine/core/load_timing.h"

namespace sb {

class World;

enum class StartupStage { Services, FirstScene, Window, GlAndShaders, Count };

class StartupReport {
public:
    // Switches the load spans on. `mainAt` is load_timing::now() at the top of main.
    static StartupReport& install(World& world, double mainAt);
    static StartupReport* find(World& world);

    // The stage that ends now.
    void stageDone(StartupStage stage);
    // After each frame has been presented (or stepped, headless).
    void frameDone(World& world);

private:
    void printStartup(World& world, double now);
    void printSceneLoad(World& world, double now);

    double mainAt_ = 0;
    double beforeMainCpuMs_ = 0;
    double stageEnd_[size_t(StartupStage::Count)] = {};
    long frames_ = 0;
    int loadsSeen_ = 0;
    bool loadPending_ = false;
    double loadAt_ = 0;
    LoadTotals atLoad_;
    double lastFrameEnd_ = 0;
};

}  // namespace sb
