// What --check-content asks of every character screen of the build list: one entry per
// character in each parallel array, a lock overlay as child 2 of every button that can
// be locked, a template per character, no negative price, and each button bound to
// SelectPlayer with its own index. Each problem is one line naming the file and object.
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/required_content.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "game/ui/ui_char_selection.h"

namespace {

struct Place {
    const sb::ProtoNode* node;
    std::string path;
};

void index(const sb::ProtoNode& n, const std::string& path, std::map<const sb::Object*, Place>& out) {
    for (const sb::ProtoComponent& c : n.components) out[c.instance.get()] = {&n, path};
    for (const auto& k : n.children) index(*k, path + "/" + k->name, out);
}

bool boundTo(const sb::ui::Button& b, int i) {
    for (const sb::ui::ClickAction& a : b.onClick.actions)
        if (a.message == "SelectPlayer" && a.argument == sb::ui::ArgumentType::Int && a.intValue == i) return true;
    return false;
}

void checkScreen(const std::string& file, const std::string& where, const UICharSelection& s,
                 const std::map<const sb::Object*, Place>& places) {
    auto problem = [&](const auto&... what) { sb::logError(file, ": ", where, ": UICharSelection: ", what...); };
    const size_t n = s.charactersButtons.size();
    if (n == 0) problem("no charactersButtons");
    auto sameLength = [&](size_t size, const char* field) {
        if (size != n) problem(field, " has ", size, " entries for ", n, " charactersButtons");
    };
    sameLength(s.characterSprites.size(), "characterSprites");
    sameLength(s.playerPrefabs.size(), "playerPrefabs");
    sameLength(s.price.size(), "price");
    if (!s.characterNames.empty()) sameLength(s.characterNames.size(), "characterNames");
    for (size_t i = 0; i < n; ++i) {
        if (i < s.playerPrefabs.size() && !s.playerPrefabs[i]) problem("playerPrefabs/", i, " is no template");
        if (i < s.price.size() && s.price[i] < 0) problem("price/", i, " is ", s.price[i], ", below 0");
        const sb::ui::Button* b = s.charactersButtons[i].get();
        auto at = b ? places.find(b) : places.end();
        if (at == places.end()) {
            problem("charactersButtons/", i, " is no button");
            continue;
        }
        if (i > 0 && at->second.node->children.size() <= 2)
            problem("charactersButtons/", i, " (", at->second.path, ") has no lock overlay as its child 2");
        if (!boundTo(*b, int(i))) problem(at->second.path, " is not bound to SelectPlayer(", i, ")");
    }
}

[[maybe_unused]] const bool charSelectionChecked = sb::addContentCheck([] {
    for (const sb::BuildList::Entry& e : sb::BuildList::read().scenes) {
        auto scene = sb::Resources::load<sb::SceneAsset>(e.path);
        if (!scene) continue;  // reported by the scene's own load
        std::map<const sb::Object*, Place> places;
        for (const auto& r : scene->roots) index(*r, r->name, places);
        for (const auto& [component, place] : places)
            if (auto* s = dynamic_cast<const UICharSelection*>(component))
                checkScreen(sb::Resources::fileFor(e.path), place.path, *s, places);
    }
});

}  // namespace
