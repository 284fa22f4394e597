/*
 * Copies fields between two sets of the same shape in two walks. Capture visits the source and
 * appends its values to a flat row of cells; Apply then visits the target and takes them back in
 * order. Names are neither stored nor compared, so both visits must declare the same fields in the
 * same order. State lasts across copy calls, so a record shared by several sources stays shared
 * among their copies.
 */
#include "engine/core/field_copy.h"

#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

namespace sb {

namespace {

// Holds just the record's address, used as a key; null stands for an empty pointer.
struct SharedCell {
    const void* source;
};

using Cell = std::variant<bool, int, float, double, std::string, Vec2, Vec3, Color, Quat, RefBase, AssetRefBase, size_t,
                          SharedCell, std::vector<std::string>>;

}  // namespace

// The cells serve one copy, while seen and records last as long as the copier and belong together:
// a record already seen gets no field cells again, so its copy must be found in records. Source
// records must stay alive meanwhile, since a new one at a freed address would pass for the old.
struct FieldCopier::State {
    std::vector<Cell> cells;
    std::unordered_set<const void*> seen;
    std::unordered_map<const void*, std::shared_ptr<void>> records;
};

namespace {

// Whatever adds a cell here must take one in Apply, and the calls that add none, such as
// beginRecord and endList, must take none there.
class Capture final : public FieldVisitor {
public:
    Capture(std::vector<Cell>& cells, std::unordered_set<const void*>& seen) : cells_(cells), seen_(seen) {}
    void value(const char*, bool& v) override { cells_.emplace_back(v); }
    void value(const char*, int& v) override { cells_.emplace_back(v); }
    void value(const char*, float& v) override { cells_.emplace_back(v); }
    void value(const char*, double& v) override { cells_.emplace_back(v); }
    void value(const char*, std::string& v) override { cells_.emplace_back(v); }
    void value(const char*, Vec2& v) override { cells_.emplace_back(v); }
    void value(const char*, Vec3& v) override { cells_.emplace_back(v); }
    void value(const char*, Color& v) override { cells_.emplace_back(v); }
    void value(const char*, Quat& v) override { cells_.emplace_back(v); }
    void enumValue(const char*, int& v, std::span<const EnumEntry>) override { cells_.emplace_back(v); }
    void reference(const char*, RefBase& r, const RefKind&) override { cells_.emplace_back(r); }
    void asset(const char*, AssetRefBase& r, const AssetKind&) override { cells_.emplace_back(r); }
    bool beginRecord(const char*) override { return true; }
    void endRecord() override {}
    // The record is marked as seen before its fields are visited, so one that leads back to itself
    // ends the walk there. A null record leaves one null cell and no fields.
    void sharedRecord(const char*, std::shared_ptr<void>& record, const SharedRecordOps& ops) override {
        cells_.emplace_back(SharedCell{record.get()});
        // The fields of a record follow its first sighting only.
        if (record && seen_.insert(record.get()).second) ops.visit(record.get(), *this);
    }
    // The size goes ahead of the elements, so Apply can set the target's size before taking them:
    // a list of the ints 4, 5, 6 becomes the cells 3, 4, 5, 6.
    bool beginList(const char*, size_t& size, bool) override {
        cells_.emplace_back(size);
        return true;
    }
    void endList() override {}
    bool beginMap(const char*, std::vector<std::string>& keys) override {
        cells_.emplace_back(keys);
        return true;
    }
    void endMap() override {}
    void alternative(size_t& index) override { cells_.emplace_back(index); }

private:
    std::vector<Cell>& cells_;
    std::unordered_set<const void*>& seen_;
};

class Apply final : public FieldVisitor {
public:
    Apply(std::vector<Cell>& cells, std::unordered_map<const void*, std::shared_ptr<void>>& records,
          const std::unordered_map<const Object*, Object*>& objects)
        : cells_(cells), records_(records), objects_(objects) {}
    void value(const char*, bool& v) override { v = next<bool>(); }
    void value(const char*, int& v) override { v = next<int>(); }
    void value(const char*, float& v) override { v = next<float>(); }
    void value(const char*, double& v) override { v = next<double>(); }
    // Moving is fine because each cell is read once and the row is cleared before the next copy.
    void value(const char*, std::string& v) override { v = std::move(next<std::string>()); }
    void value(const char*, Vec2& v) override { v = next<Vec2>(); }
    void value(const char*, Vec3& v) override { v = next<Vec3>(); }
    void value(const char*, Color& v) override { v = next<Color>(); }
    void value(const char*, Quat& v) override { v = next<Quat>(); }
    void enumValue(const char*, int& v, std::span<const EnumEntry>) override { v = next<int>(); }
    // A reference to an object in objects_ is pointed at its counterpart. Any other, an empty one
    // included, is copied as it is, so it still names the source's own target.
    void reference(const char*, RefBase& r, const RefKind&) override {
        const RefBase& src = next<RefBase>();
        const Object* o = src.object();
        auto it = o ? objects_.find(o) : objects_.end();
        if (it != objects_.end()) r.set(it->second);
        else r = src;
    }
    void asset(const char*, AssetRefBase& r, const AssetKind&) override { r = next<AssetRefBase>(); }
    bool beginRecord(const char*) override { return true; }
    void endRecord() override {}
    // Mirrors Capture: a known record has no field cells, so its copy is reused and nothing more
    // is read. A new one enters records_ before its fields are visited, so a record that refers to
    // itself finds its own copy instead of making another.
    void sharedRecord(const char*, std::shared_ptr<void>& record, const SharedRecordOps& ops) override {
        const void* src = next<SharedCell>().source;
        if (!src) { record.reset(); return; }
        if (auto it = records_.find(src); it != records_.end()) { record = it->second; return; }
        std::shared_ptr<void> made = ops.make();
        records_[src] = made;
        record = made;
        ops.visit(made.get(), *this);
    }
    bool beginList(const char*, size_t& size, bool) override {
        size = next<size_t>();
        return true;
    }
    void endList() override {}
    bool beginMap(const char*, std::vector<std::string>& keys) override {
        keys = next<std::vector<std::string>>();
        return true;
    }
    void endMap() override {}
    void alternative(size_t& index) override { index = next<size_t>(); }

private:
    // std::get throws when the cell holds another type, but ints and enums share one type and pass
    // for each other. The position is not checked, so the target must not ask for more cells than
    // the source gave.
    template <class T>
    T& next() { return std::get<T>(cells_[pos_++]); }

    std::vector<Cell>& cells_;
    size_t pos_ = 0;
    std::unordered_map<const void*, std::shared_ptr<void>>& records_;
    const std::unordered_map<const Object*, Object*>& objects_;
};

}  // namespace

FieldCopier::FieldCopier() : state_(std::make_unique<State>()) {}
// Defined here because deleting State needs its full type, which only this file has.
FieldCopier::~FieldCopier() = default;

// Null when the object has no counterpart.
Object* FieldCopier::mapped(const Object* from) const {
    auto it = objects_.find(from);
    return it == objects_.end() ? nullptr : it->second;
}

void FieldCopier::copy(const std::function<void(FieldVisitor&)>& visitFrom,
                       const std::function<void(FieldVisitor&)>& visitTo) {
    State& s = *state_;
    // Only the cells start afresh; Capture fills them completely before Apply reads the first.
    s.cells.clear();
    Capture capture(s.cells, s.seen);
    visitFrom(capture);
    Apply apply(s.cells, s.records, objects_);
    visitTo(apply);
}

}  // namespace sb
