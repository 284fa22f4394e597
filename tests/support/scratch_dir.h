#pragma once
// A fresh folder under /tmp for one test, removed with everything in it afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace test {

struct ScratchDir {
    std::string root;
    ScratchDir() {
        char tmpl[] = "/tmp/sb-test-XXXXXX";
        root = ::mkdtemp(tmpl);
    }
    ~ScratchDir() { std::filesystem::remove_all(root); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string file(const std::string& name) const { return root + "/" + name; }
    // Writes `text` to `name` below the folder, making the folders on the way.
    std::string write(const std::string& name, const std::string& text) const {
        std::filesystem::path p = file(name);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p.string();
    }
    // A JSON file below the folder; discarded (is_discarded()) when missing or malformed.
    nlohmann::json json(const std::string& name) const {
        std::ifstream in(file(name));
        return nlohmann::json::parse(in, nullptr, false);
    }
};

}  // namespace test
