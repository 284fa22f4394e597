/*
 * Registers both component types under their content names while the program's statics are
 * initialised.
 */
#include "content_test_types.h"

#include "engine/core/component_registry.h"

namespace sbtest {
[[maybe_unused]] static const auto allKindsType = sb::registerComponent<AllKinds>("AllKinds");
[[maybe_unused]] static const auto journalType = sb::registerComponent<Journal>("Journal");
}  // namespace sbtest
