#pragma once
// The preference store: integers by key, kept in <data folder>/preferences.json.
// Every change is written at once by a durable replace (durable_file.h), so an
// interrupted write leaves the old or the new file, never a damaged one.
// Each write also keeps the file it replaces as preferences.json.last. A damaged file is
// reported and kept aside under another name; the store then goes back to that last good
// copy (one change older) and writes it back, or starts empty when there is none.
//
//   int coins = Preferences::get().getInt("Coins");       // 0 when absent
//   Preferences::get().setInt("Coins", coins + 200);
#include <map>
#include <string>
#include <string_view>

#include "engine/core/durable_file.h"

namespace sb {

class Preferences {
public:
    // The store of this run. Until open() is called it keeps values in memory only.
    static Preferences& get();

    // Reads the store in `folder` (made when missing). An empty folder means memory only.
    void open(const std::string& folder);
    const std::string& file() const { return file_; }

    int getInt(std::string_view key, int defaultValue = 0) const;
    void setInt(std::string_view key, int value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    const std::map<std::string, int, std::less<>>& values() const { return values_; }

    // A test hook may stop a write before any of its steps, as a crash would.
    using WriteStep = FileWriteStep;
    void setWriteInterruption(FileWriteInterruption hook) { interrupt_ = std::move(hook); }

private:
    void load();
    bool write();

    std::string file_;
    bool writable_ = false;
    std::map<std::string, int, std::less<>> values_;
    FileWriteInterruption interrupt_;
};

}  // namespace sb
