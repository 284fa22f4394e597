#pragma once
// A file name in the temporary folder that no other test process uses at the same time
// (ctest runs tests, and parameterised variants, in parallel).
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test {

inline std::string tempPath(const std::string& stem, const std::string& ending) {
    return (std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(getpid()) + ending)).string();
}

}  // namespace test
