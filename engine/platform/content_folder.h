#pragma once
// Where the game's content is at run time, so that an installed or unpacked game runs
// from any working directory.
#include <string>
#include <vector>

namespace sb {

struct ContentSearch {
    std::string found;               // empty when no place holds a build list
    std::vector<std::string> tried;  // the places looked at, in order
};

// The first of these that holds a build list (build.json): `content/` beside the
// executable (an unpacked copy), the installed data folder (<prefix>/share/sidebrawl for
// <prefix>/bin/sidebrawl), then `developerFolder`, the source tree the build came from.
ContentSearch findContentFolder(const std::string& executable, const std::string& developerFolder);

// The running program's own file, else `argv0` as given.
std::string runningExecutable(const char* argv0);

}  // namespace sb
