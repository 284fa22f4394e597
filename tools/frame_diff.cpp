// frame_diff A B: compares the frames saved by two runs (--screenshot-frames into folders
// A and B, frame_NNNNN.png), frame by frame in A's order, and names the first frame
// whose pixels differ: a line per differing frame with the pixels changed and their
// bounds, then "first_changed_frame=N". Exit 0 when one differs, 1 when none does,
// 2 when the folders cannot be compared (a frame missing, unreadable or of another size).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/picture.h"

namespace fs = std::filesystem;

namespace {

bool load(const fs::path& file, sb::Picture& picture, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!picture.decode(bytes.str(), error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

struct Change {
    long pixels = 0;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive, from the top left
};

Change compare(const sb::Picture& a, const sb::Picture& b) {
    Change c;
    c.x0 = a.width();
    c.y0 = a.height();
    const int n = sb::bytesPerPixel(a.format());
    const auto& pa = a.pixels();
    const auto& pb = b.pixels();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            size_t at = (size_t(y) * size_t(a.width()) + size_t(x)) * size_t(n);
            if (std::equal(pa.begin() + long(at), pa.begin() + long(at + size_t(n)), pb.begin() + long(at))) continue;
            ++c.pixels;
            c.x0 = std::min(c.x0, x);
            c.y0 = std::min(c.y0, y);
            c.x1 = std::max(c.x1, x);
            c.y1 = std::max(c.y1, y);
        }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: frame_diff A B (folders of frame_NNNNN.png from --screenshot-frames)\n");
        return 2;
    }
    const fs::path a = argv[1], b = argv[2];
    std::vector<fs::path> frames;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(a, ec))
        if (e.path().extension() == ".png" && e.path().filename().string().starts_with("frame_")) frames.push_back(e.path());
    if (ec || frames.empty()) {
        std::fprintf(stderr, "frame_diff: %s: no frame_*.png to compare\n", a.c_str());
        return 2;
    }
    std::sort(frames.begin(), frames.end());
    for (const fs::path& fa : frames) {
        const fs::path fb = b / fa.filename();
        sb::Picture pa, pb;
        std::string error;
        if (!load(fa, pa, error) || !load(fb, pb, error)) {
            std::fprintf(stderr, "frame_diff: %s\n", error.c_str());
            return 2;
        }
        if (pa.width() != pb.width() || pa.height() != pb.height() || pa.format() != pb.format()) {
            std::fprintf(stderr, "frame_diff: %s and %s differ in size or format\n", fa.c_str(), fb.c_str());
            return 2;
        }
        Change c = compare(pa, pb);
        if (c.pixels == 0) continue;
        const long frame = std::stol(fa.stem().string().substr(6));
        std::printf("frame %ld: %ld pixels changed in x %d..%d, y %d..%d\n", frame, c.pixels, c.x0, c.x1, c.y0, c.y1);
        std::printf("first_changed_frame=%ld\n", frame);
        return 0;
    }
    std::printf("no frame changed\n");
    return 1;
}
