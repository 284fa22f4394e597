#pragma once
// The first level without its enemies, for runs about moving through the street: a
// content overlay that replaces the enemies' template with an empty one.
#include <string>

#include "support/scratch_dir.h"

namespace test {

inline std::string emptyStreetOption(const ScratchDir& dir) {
    dir.write("empty-street/Levels/Level01_Enemies.json", R"({"type": "template", "root": {"name": "Enemies"}})");
    return " --content " + dir.file("empty-street");
}

}  // namespace test
