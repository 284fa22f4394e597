#pragma once
// What every content generator in tools/ shares: its command line and reading back what
// it wrote, for `--check`.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace gen {

// `[--out DIR]` writes, `--check [DIR]` compares. Answers false (after a usage line) on
// anything else.
inline bool parseArgs(int argc, char** argv, const std::string& tool, bool* check, std::filesystem::path* dir) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") {
            *check = true;
        } else if (a == "--out" && i + 1 < argc) {
            *dir = argv[++i];
        } else if (*check && a[0] != '-') {
            *dir = a;
        } else {
            std::fprintf(stderr, "%s: unknown argument '%s'\nusage: %s [--out DIR] | --check [DIR]\n", tool.c_str(),
                         a.c_str(), tool.c_str());
            return false;
        }
    }
    return true;
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace gen
