#pragma once
// Runs the built sidebrawl executable (or a tool) with arguments, for black-box tests.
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

// Runs `program` with arguments, stdout and stderr caught together.
inline AppRun runProgram(const std::string& program, const std::string& args) {
    std::string cmd = program + " " + args + " 2>&1";
    AppRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf;
    while (fgets(buf.data(), int(buf.size()), p)) r.output += buf.data();
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline AppRun runApp(const std::string& args) { return runProgram(appPath(), args); }

}  // namespace test
