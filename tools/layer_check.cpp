// Checks that every #include in engine/, game/ and app/ respects the layer table of
// docs/architecture.md, so a floor never reaches up to one above it.
//
//   layer_check [ROOT]     ROOT is the checkout (default: the current folder)
//
// The table has a row per folder, bottom floor first: `| `folder` | `below`, ... |`.
// A folder may include itself, the folders its row names and, through them, every
// folder those rest on. Two more rules keep library types out of sight: a header in a
// detail/ folder is private to its floor, and library headers (SDL, GL, OpenAL,
// Bullet, nlohmann, curl, stb) appear only in engine .cpp files and detail/ headers.
// Quoted includes name their path from the checkout, so none slips past the table.
// Exit 0 when all is well, 1 naming each file:line and the rule it breaks, 2 when the
// table itself cannot be read.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kTableFile = "docs/architecture.md";
constexpr std::string_view kTableHeader = "| Folder | Rests on |";
// Folders whose sources are checked; app/ is in the table too, above everything.
constexpr std::string_view kScanned[] = {"engine", "game", "app"};
constexpr std::string_view kLibraryHeaders[] = {"SDL", "GL/", "AL/", "btBullet", "bullet/", "LinearMath/",
                                                "BulletCollision/", "BulletDynamics/", "nlohmann/", "curl/",
                                                "stb_", "stb/"};

struct Layers {
    std::vector<std::string> order;                   // bottom floor first
    std::map<std::string, std::string> row;            // folder: what its row names
    std::map<std::string, std::set<std::string>> may;  // folder: what it may include, itself too
};

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The backticked names of a table cell.
std::vector<std::string> names(std::string_view cell) {
    std::vector<std::string> out;
    for (size_t open = cell.find('`'); open != std::string_view::npos; open = cell.find('`', open)) {
        size_t close = cell.find('`', open + 1);
        if (close == std::string_view::npos) break;
        out.emplace_back(cell.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return out;
}

// Reads the table; on a problem, prints it and answers nothing.
std::optional<Layers> readLayers(const fs::path& root) {
    std::ifstream in(root / kTableFile);
    if (!in) {
        std::fprintf(stderr, "layer_check: %s: cannot read the layer table\n", kTableFile);
        return std::nullopt;
    }
    Layers layers;
    bool inTable = false, ok = true;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::string_view l = trim(line);
        if (!inTable) {
            inTable = l.starts_with(kTableHeader);
            continue;
        }
        if (!l.starts_with('|')) break;
        if (l.find("---") != std::string_view::npos) continue;
        size_t split = l.find('|', 1);
        std::vector<std::string> folder = names(l.substr(1, split - 1));
        if (folder.size() != 1 || split == std::string_view::npos) {
            std::fprintf(stderr, "layer_check: %s:%d: a row names one folder in backticks, then what it rests on\n",
                         kTableFile, lineNo);
            ok = false;
            continue;
        }
        const std::string& f = folder[0];
        if (layers.may.count(f)) {
            std::fprintf(stderr, "layer_check: %s:%d: %s has two rows\n", kTableFile, lineNo, f.c_str());
            ok = false;
            continue;
        }
        std::set<std::string> may{f};
        std::string& row = layers.row[f];
        for (const std::string& below : names(l.substr(split + 1))) {
            row += (row.empty() ? "" : ", ") + below;
            auto it = layers.may.find(below);
            if (it == layers.may.end()) {
                // Rows read bottom to top, so what a floor rests on is always above it in the table.
                std::fprintf(stderr, "layer_check: %s:%d: %s rests on %s, which has no row above it\n", kTableFile,
                             lineNo, f.c_str(), below.c_str());
                ok = false;
                continue;
            }
            may.insert(it->second.begin(), it->second.end());
        }
        layers.order.push_back(f);
        layers.may[f] = std::move(may);
    }
    if (layers.order.empty()) {
        std::fprintf(stderr, "layer_check: %s: no layer table (a table headed \"%s\")\n", kTableFile,
                     std::string(kTableHeader).c_str());
        return std::nullopt;
    }
    if (!ok) return std::nullopt;
    return layers;
}

// The table's folder that holds `path` (the longest that matches), or empty.
std::string floorOf(const Layers& layers, std::string_view path) {
    std::string best;
    for (const std::string& f : layers.order)
        if (path.starts_with(f) && (path.size() == f.size() || path[f.size()] == '/') && f.size() > best.size())
            best = f;
    return best;
}

bool isSource(const fs::path& p) {
    std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".inl";
}

bool inDetail(std::string_view path) { return path.find("/detail/") != std::string_view::npos; }

struct Include {
    std::string target;
    bool angled;
};

// The file named by an #include line, if the line is one.
std::optional<Include> includeOf(std::string_view line) {
    line = trim(line);
    if (!line.starts_with('#')) return std::nullopt;
    line = trim(line.substr(1));
    if (!line.starts_with("include")) return std::nullopt;
    line = trim(line.substr(7));
    if (line.empty() || (line[0] != '"' && line[0] != '<')) return std::nullopt;
    char close = line[0] == '"' ? '"' : '>';
    size_t end = line.find(close, 1);
    if (end == std::string_view::npos) return std::nullopt;
    return Include{std::string(line.substr(1, end - 1)), close == '>'};
}

struct Checker {
    const Layers& layers;
    int problems = 0;
    int files = 0;
    std::set<std::string> unplaced;

    void report(const std::string& where, int line, const std::string& what) {
        std::fprintf(stderr, "%s:%d: %s\n", where.c_str(), line, what.c_str());
        ++problems;
    }

    std::string restsOn(const std::string& floor) const {
        const std::string& row = layers.row.at(floor);
        return row.empty() ? "nothing" : row + " (and what those rest on)";
    }

    void checkFile(const fs::path& root, const fs::path& file) {
        ++files;
        std::string rel = fs::relative(file, root).generic_string();
        std::string from = floorOf(layers, rel);
        if (from.empty()) {
            std::string folder = fs::path(rel).parent_path().generic_string();
            if (unplaced.insert(folder).second)
                report(rel, 1, "its folder " + folder + " is on no floor of the layer table (" + kTableFile + ")");
            return;
        }
        bool isHeader = file.extension() != ".cpp";
        std::ifstream in(file);
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            auto inc = includeOf(line);
            if (!inc) continue;
            if (inc->angled) {
                checkLibrary(rel, lineNo, inc->target, isHeader);
                continue;
            }
            if (!inc->target.starts_with("engine/") && !inc->target.starts_with("game/")) {
                // A path relative to the file would slip past the table.
                report(rel, lineNo, "includes \"" + inc->target + "\": name it from the checkout (engine/... or game/...)");
                continue;
            }
            std::string to = floorOf(layers, inc->target);
            if (to.empty()) {
                report(rel, lineNo, "includes " + inc->target + ", which is on no floor of the layer table");
            } else if (!layers.may.at(from).count(to)) {
                report(rel, lineNo,
                       "includes " + inc->target + ": " + from + " rests on " + restsOn(from) + ", not on " + to);
            } else if (inDetail(inc->target) && to != from) {
                report(rel, lineNo, "includes " + inc->target + ": a detail/ header is private to " + to);
            }
        }
    }

    void checkLibrary(const std::string& rel, int line, const std::string& target, bool isHeader) {
        bool library = std::any_of(std::begin(kLibraryHeaders), std::end(kLibraryHeaders),
                                   [&](std::string_view prefix) { return target.starts_with(prefix); });
        if (!library) return;
        if (!rel.starts_with("engine/"))
            report(rel, line, "includes <" + target + ">: library headers belong to the engine's .cpp files");
        else if (isHeader && !inDetail(rel))
            report(rel, line,
                   "includes <" + target + ">: an engine header shows no library type (keep it in the .cpp, or a detail/ header)");
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && std::string_view(argv[1]).starts_with("-"))) {
        std::fprintf(stderr, "usage: layer_check [ROOT]\n");
        return 2;
    }
    fs::path root = argc == 2 ? fs::path(argv[1]) : fs::current_path();
    auto layers = readLayers(root);
    if (!layers) return 2;

    Checker checker{*layers, 0, 0, {}};
    for (std::string_view top : kScanned) {
        std::error_code ec;
        if (!fs::is_directory(root / top, ec)) continue;
        std::vector<fs::path> sources;
        for (const auto& entry : fs::recursive_directory_iterator(root / top))
            if (entry.is_regular_file() && isSource(entry.path())) sources.push_back(entry.path());
        std::sort(sources.begin(), sources.end());
        for (const fs::path& file : sources) checker.checkFile(root, file);
    }
    if (checker.problems) {
        std::fprintf(stderr, "layer_check: %d include(s) against the layers of %s\n", checker.problems, kTableFile);
        return 1;
    }
    std::printf("layer_check: %d files, every include on its floor\n", checker.files);
    return 0;
}
