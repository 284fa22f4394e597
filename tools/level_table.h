/*
 * Turns the JSON text of the level table into plain structs and collects every problem it meets
 * instead of stopping at the first. A caller makes a TableReader, calls read and then looks at
 * problems(), because the table comes back even when something in it was wrong. Inside, read
 * blanks the comments, parses, takes the items and then hands each level to level(), which checks
 * props and drops against those items. The small readers for numbers, flags and texts report
 * through fail() and return a fallback, so reading goes on.
 */
#pragma once
// The compact level table (tools/levels.json) as the level generator reads it.
// Each problem is one line naming the file, the place in it and what is wrong.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/json.h"

namespace lv {

// Written in the table as a single token: "<Heavy+" becomes kind "Heavy" with both flags set.
struct EnemyEntry {
    std::string kind;     // a template under Characters/Enemies/
    bool behind = false;  // "<Kind": waits behind the player, on the side already walked
    bool tough = false;   // "Kind+": more health and a guard
};

struct WaveEntry {
    float area = 0;  // x of the area collider that closes the wave's arena
    std::vector<EnemyEntry> enemies;
};

struct PropEntry {
    std::string kind;                // "Crate", "Barrel", "Dummy" or an item name (a pickup on the ground)
    float x = 0, z = 0;
    std::vector<std::string> drops;  // item names a crate or barrel may drop
};

struct PitEntry {
    // The gap runs from x + width / 2 down to x - width / 2: x = -20 with width 2 opens from -19
    // to -21.
    float x = 0, width = 2;  // centre and width of a gap across the roofs
    bool plank = false;      // a plank across it, for those who do not jump
};

// The initialisers of end, maxAttackers and lead double as the values a level gets when it leaves
// those keys out.
struct LevelRow {
    std::string name;     // the template's name and file stem
    std::string setting;  // "Street", "Harbour" or "Rooftop"
    float end = -58.6f;   // x of what closes the far end of the level
    int maxAttackers = 2;
    float toughness = 1;  // enemy health factor
    float lead = 6.5f;    // units from an arena's entrance to its first enemy ahead
    bool traffic = false;
    bool tilingRoad = false;
    std::vector<WaveEntry> waves;
    std::vector<PropEntry> props;
    std::vector<PitEntry> pits;
};

struct LevelTable {
    std::map<std::string, std::string> items;  // item name -> pickup template
    std::vector<LevelRow> levels;
};

class TableReader {
public:
    explicit TableReader(std::string file) : file_(std::move(file)) {}

    // The reference lasts as long as the reader, and a further read() adds to the same list, which
    // is not cleared.
    const std::vector<std::string>& problems() const { return problems_; }

    LevelTable read(const std::string& text) {
        LevelTable t;
        std::string why;
        sb::JsonValue doc = sb::JsonValue::parse(withoutComments(text), why);
        // fail() returns nothing, so the comma runs it first and then returns t, still empty at
        // this point.
        if (!why.empty()) return fail("/", why), t;
        if (!doc.isObject()) return fail("/", "expected an object with \"items\" and \"levels\""), t;
        for (const std::string& k : doc.keys())
            if (k != "items" && k != "levels") fail("/" + k, "unknown key (the table has items and levels)");
        // Items come before levels, since level() looks up pickups and drops in t.items.
        sb::JsonValue items = doc["items"];
        for (const std::string& k : items.keys()) {
            if (auto s = items[k].getString()) t.items[k] = *s;
            else fail(items[k].path(), "expected a template path");
        }
        sb::JsonValue levels = doc["levels"];
        if (!levels.isArray() || levels.size() == 0) fail("/levels", "expected a list of levels");
        for (size_t i = 0; i < levels.size(); ++i) t.levels.push_back(level(levels[i], t));
        return t;
    }

private:
    // The table may carry // comments; they are blanked so positions in errors still hold.
    static std::string withoutComments(std::string s) {
        // Strings are tracked so that a // inside one, as in a web address, is kept. Blanking
        // stops at the newline, which stays, so line numbers hold as well as columns.
        bool inString = false;
        for (size_t i = 0; i < s.size(); ++i) {
            if (inString) {
                // Steps over the escaped character; otherwise the quote in \" would seem to end
                // the string.
                if (s[i] == '\\') ++i;
                else if (s[i] == '"') inString = false;
            } else if (s[i] == '"') {
                inString = true;
            } else if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '/') {
                while (i < s.size() && s[i] != '\n') s[i++] = ' ';
            }
        }
        return s;
    }

    void fail(const std::string& where, const std::string& what) {
        problems_.push_back(file_ + ": " + (where.empty() ? "/" : where) + ": " + what);
    }

    // A null value quietly gives the fallback, while a wrong type gives it and leaves a problem.
    // Ranges are up to the caller.
    float number(const sb::JsonValue& v, float otherwise) {
        if (v.isNull()) return otherwise;
        if (auto n = v.getNumber()) return float(*n);
        fail(v.path(), "expected a number, got " + v.dump());
        return otherwise;
    }

    bool flag(const sb::JsonValue& v) {
        if (v.isNull()) return false;
        if (auto b = v.getBool()) return *b;
        fail(v.path(), "expected true or false, got " + v.dump());
        return false;
    }

    // Unlike number() and flag(), this reports null too, which is what makes name and setting
    // required.
    std::string text(const sb::JsonValue& v) {
        if (auto s = v.getString()) return *s;
        fail(v.path(), "expected a text, got " + v.dump());
        return {};
    }

    // Goes on after each problem: a wave, prop or pit of the wrong shape is left out, but one with
    // a bad value is still added.
    LevelRow level(const sb::JsonValue& j, const LevelTable& t) {
        LevelRow l;
        // A key read below must also stand here, or tables using it are reported.
        static const char* const keys[] = {"name",    "setting",    "end",   "maxAttackers", "toughness", "lead",
                                           "traffic", "tilingRoad", "waves", "props",        "pits"};
        for (const std::string& k : j.keys()) {
            bool known = false;
            for (const char* key : keys) known = known || k == key;
            if (!known) fail(j[k].path(), "unknown key");
        }
        l.name = text(j["name"]);
        l.setting = text(j["setting"]);
        if (l.setting != "Street" && l.setting != "Harbour" && l.setting != "Rooftop")
            fail(j["setting"].path(), "expected Street, Harbour or Rooftop, got " + j["setting"].dump());
        l.end = number(j["end"], l.end);
        if (l.end > -20 || l.end < -190) fail(j["end"].path(), "the far end must lie between x = -20 and -190");
        // A value of 0 is reported and leaves the default of 2 in place.
        if (auto n = j["maxAttackers"].getInt(); n && *n >= 1) l.maxAttackers = int(*n);
        else if (!j["maxAttackers"].isNull()) fail(j["maxAttackers"].path(), "expected a whole number from 1");
        // The fallback is written out here, not taken from the member, so a new default has to be
        // changed in both places.
        l.toughness = number(j["toughness"], 1);
        l.lead = number(j["lead"], l.lead);
        if (l.lead < 3 || l.lead > 14) fail(j["lead"].path(), "expected 3 to 14 units");
        l.traffic = flag(j["traffic"]);
        l.tilingRoad = flag(j["tilingRoad"]);

        sb::JsonValue waves = j["waves"];
        if (!waves.isArray() || waves.size() == 0) fail(waves.path(), "expected a list of waves");
        // The first area must therefore lie below x = 1, and each later one strictly below its
        // predecessor.
        float last = 1;
        for (size_t w = 0; w < waves.size(); ++w) {
            sb::JsonValue e = waves[w];
            WaveEntry wave;
            if (!e.isArray() || e.size() < 2) {
                fail(e.path(), "expected [area x, enemy, ...]");
                continue;
            }
            wave.area = number(e[0], 0);
            if (wave.area >= last) fail(e[0].path(), "areas go on toward -x: this one is not beyond the one before");
            if (wave.area <= l.end) fail(e[0].path(), "the area lies beyond the level's end");
            // Moves on even after a problem: with areas -30, -20, -25 only -20 is reported, as -25
            // is then compared with -20.
            last = wave.area;
            for (size_t i = 1; i < e.size(); ++i) {
                std::string token = text(e[i]);
                EnemyEntry s;
                // One mark is taken off each end. The second emptiness test is needed because "<"
                // alone leaves nothing for back() to read. "Kicker++" keeps a plus and fails the
                // kind check.
                if (!token.empty() && token.front() == '<') s.behind = true, token.erase(0, 1);
                if (!token.empty() && token.back() == '+') s.tough = true, token.pop_back();
                s.kind = token;
                if (s.kind != "Brawler" && s.kind != "Kicker" && s.kind != "Heavy")
                    fail(e[i].path(), "expected an enemy kind (Brawler, Kicker, Heavy), got " + e[i].dump());
                wave.enemies.push_back(s);
            }
            l.waves.push_back(wave);
        }

        sb::JsonValue props = j["props"];
        for (size_t p = 0; p < props.size(); ++p) {
            sb::JsonValue e = props[p];
            PropEntry prop;
            if (!e.isArray() || e.size() < 3) {
                fail(e.path(), "expected [kind, x, z, drop, ...]");
                continue;
            }
            prop.kind = text(e[0]);
            prop.x = number(e[1], 0);
            prop.z = number(e[2], 0);
            const bool breakable = prop.kind == "Crate" || prop.kind == "Barrel";
            if (!breakable && prop.kind != "Dummy" && !t.items.count(prop.kind))
                fail(e[0].path(), "expected Crate, Barrel, Dummy or an item of the table, got " + e[0].dump());
            for (size_t i = 3; i < e.size(); ++i) {
                std::string drop = text(e[i]);
                if (!breakable) fail(e[i].path(), "only a crate or a barrel drops items");
                else if (!t.items.count(drop)) fail(e[i].path(), "no item " + e[i].dump() + " in the table's items");
                prop.drops.push_back(drop);
            }
            // With the end at -58.6, x may run from 5, just inside the start wall, to -57.6.
            if (prop.x > 5 || prop.x < l.end + 1) fail(e[1].path(), "the prop stands outside the level");
            // These limits keep a prop's centre 0.3 inside the faces of the invisible walls, which
            // are at -3.4 and 2.8.
            if (prop.z < -3.1f || prop.z > 2.5f) fail(e[2].path(), "the prop stands outside the play depth (-3.1 to 2.5)");
            l.props.push_back(prop);
        }

        sb::JsonValue pits = j["pits"];
        // Names the two other settings rather than testing for "Rooftop", so a misspelt setting
        // does not bring a second complaint about its pits.
        if (!pits.isNull() && (l.setting == "Street" || l.setting == "Harbour")) fail(pits.path(), "only rooftops have pits");
        for (size_t p = 0; p < pits.size(); ++p) {
            sb::JsonValue e = pits[p];
            PitEntry pit;
            if (!e.isArray() || e.size() < 2) {
                fail(e.path(), "expected [x, width] or [x, width, \"plank\"]");
                continue;
            }
            pit.x = number(e[0], 0);
            pit.width = number(e[1], 2);
            if (e.size() > 2) {
                // Comparing optionals also covers a value that is no text: an empty optional never
                // equals one holding "plank".
                if (e[2].getString() == std::optional<std::string>("plank")) pit.plank = true;
                else fail(e[2].path(), "expected \"plank\", got " + e[2].dump());
            }
            if (pit.width < 1 || pit.width > 2.6f) fail(e[1].path(), "a pit is 1 to 2.6 units wide, so it can be jumped");
            // Measured at the centre, so even the widest pit, 2.6, keeps its edges 2.7 short of x
            // = 0 and of the far end.
            if (pit.x > -4 || pit.x < l.end + 4) fail(e[0].path(), "the pit lies outside the level");
            // Pits may be listed in any order; the rooftop builder sorts its own copy from the
            // start toward -x.
            l.pits.push_back(pit);
        }
        return l;
    }

    std::string file_;
    std::vector<std::string> problems_;
};

}  // namespace lv
