/*
 * Collects what code declares it needs in one registry, which requiredContent hands out for
 * reading; adding an entry checks nothing yet.
 */
#include "engine/core/required_content.h"

namespace sb {

namespace {
RequiredContent& registry() {
    // Built on first use, so declarations made during static initialisation find it whatever their
    // order.
    static RequiredContent r;
    return r;
}
}  // namespace

bool requireContentFile(std::string relativePath, ContentFileCheck check) {
    registry().files.emplace_back(std::move(relativePath), std::move(check));
    return true;
}

void requireResourcePath(std::string path, const AssetKind& kind) {
    // Keeps the address, so kind must outlive the entry.
    registry().resources.emplace_back(std::move(path), &kind);
}

bool addContentCheck(std::function<void()> check) {
    registry().checks.push_back(std::move(check));
    return true;
}

const RequiredContent& requiredContent() { return registry(); }

}  // namespace sb
