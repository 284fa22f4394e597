/*
 * Gives a test its own empty content root and puts the former one back afterwards. The constructor
 * saves the old folder, switches to a fresh one and clears the resource cache. The destructor
 * undoes this in turn, so assets cached from one folder aren't served for another.
 */
#pragma once
// A throw-away content folder, made the current one for a test's life.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/asset_loaders.h"
#include "engine/core/resources.h"

namespace sbtest {

class TempContent {
public:
    TempContent() : old_(sb::contentDir()) {
        char tmpl[] = "/tmp/sb-content-XXXXXX";
        root_ = ::mkdtemp(tmpl);
        sb::setContentDir(root_);
        sb::Resources::clearCache();
    }
    ~TempContent() {
        sb::Resources::clearCache();
        sb::setContentDir(old_);
        std::filesystem::remove_all(root_);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::string& root() const { return root_; }
    std::string file(const std::string& rel) const { return root_ + "/" + rel; }
    void write(const std::string& rel, const std::string& text) const {
        std::filesystem::path p = file(rel);
        std::filesystem::create_directories(p.parent_path());
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // write returns.
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    std::string old_;
    std::string root_;
};

}  // namespace sbtest
