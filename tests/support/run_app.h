#pragma once
// Runs the built sidebrawl executable with arguments, for black-box tests.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/app_path.h"

namespace test {

struct AppRun {
    int code = -1;
    std::string output;  // stdout and stderr together
};

inline AppRun runApp(const std::string& args) {
    std::string cmd = std::string(appPath()) + " " + args + " 2>&1";
    AppRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf;
    while (fgets(buf.data(), int(buf.size()), p)) r.output += buf.data();
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace test
