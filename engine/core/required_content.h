#pragma once
// Content the code reads by a fixed name: settings files that their own subsystem
// reads (no "type"), and resources loaded by a path written in code. Each is declared
// next to the code that reads it, so --check-content checks what the game asks for.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/record_file.h"
#include "engine/core/resources.h"

namespace sb {

// Answers the problems of one file, each a line naming the file.
using ContentFileCheck = std::function<std::vector<std::string>(const std::string& file)>;

// A file under the content folder ("platform/app.json").
bool requireContentFile(std::string relativePath, ContentFileCheck check);

// A settings file read into T by its fields.
template <HasFields T>
bool requireSettingsFile(std::string relativePath) {
    return requireContentFile(std::move(relativePath), [](const std::string& file) {
        T settings;
        return readRecordFile(file, settings);
    });
}

void requireResourcePath(std::string path, const AssetKind& kind);

// A resource the code loads by this path:
//   const RequiredResource<ObjectTemplate> audioPlayerTemplate{"AudioPlayer"};
//   auto t = audioPlayerTemplate.load();
template <class T>
class RequiredResource {
public:
    explicit RequiredResource(std::string path) : path_(std::move(path)) { requireResourcePath(path_, assetKindOf<T>()); }
    std::shared_ptr<T> load() const { return Resources::load<T>(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A check of names in loaded content that code must know (event names, say); runs
// after every file has been loaded and logs its problems as error lines.
bool addContentCheck(std::function<void()> check);

struct RequiredContent {
    std::vector<std::pair<std::string, ContentFileCheck>> files;
    std::vector<std::pair<std::string, const AssetKind*>> resources;
    std::vector<std::function<void()>> checks;
};
const RequiredContent& requiredContent();

}  // namespace sb
