#include "support/app_path.h"

namespace test {
// Only this file is compiled with the path, so the other test objects do not depend
// on where the build lives.
const char* appPath() { return SIDEBRAWL_APP; }
const char* layerCheckPath() { return SIDEBRAWL_LAYER_CHECK; }
const char* frameDiffPath() { return SIDEBRAWL_FRAME_DIFF; }
const char* sourceDir() { return SIDEBRAWL_SOURCE_DIR; }
}  // namespace test
