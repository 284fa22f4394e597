#include "engine/core/whole_file.h"

#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace sb {

namespace {

template <class Bytes>
bool readInto(const std::string& file, Bytes& out) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), std::fclose);
    struct stat st {};
    if (!f || fstat(fileno(f.get()), &st) != 0) return false;
    out.clear();
    // The size is a first guess: a file that grows while read is read to its end.
    out.resize(size_t(st.st_size > 0 ? st.st_size : 0) + 1);
    size_t got = 0;
    for (;;) {
        got += std::fread(out.data() + got, 1, out.size() - got, f.get());
        if (got < out.size()) break;
        out.resize(out.size() * 2);
    }
    out.resize(got);
    return !std::ferror(f.get());
}

}  // namespace

bool readWholeFile(const std::string& file, std::string& out) { return readInto(file, out); }
bool readWholeFile(const std::string& file, std::vector<uint8_t>& out) { return readInto(file, out); }

}  // namespace sb
