#pragma once
// JSON values as the level generator builds them, printed the way content reads best:
// one scene object a line, and an object's keys in the order they were set.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace lj {

class J {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    J() = default;
    J(bool b) : kind_(Kind::Bool), b_(b) {}
    J(int n) : kind_(Kind::Number), n_(n) {}
    J(float n) : kind_(Kind::Number), n_(n) {}
    J(double n) : kind_(Kind::Number), n_(n) {}
    J(const char* s) : kind_(Kind::String), s_(s) {}
    J(std::string s) : kind_(Kind::String), s_(std::move(s)) {}

    static J array(std::initializer_list<J> items = {}) {
        J a;
        a.kind_ = Kind::Array;
        a.items_ = items;
        return a;
    }
    static J object() {
        J o;
        o.kind_ = Kind::Object;
        return o;
    }
    static J vec(float x, float y, float z) { return array({x, y, z}); }

    // Sets a key of an object (a later set of the same key replaces it in place).
    J& set(const std::string& key, J value) {
        for (auto& [k, v] : members_)
            if (k == key) return v = std::move(value);
        members_.emplace_back(key, std::move(value));
        return members_.back().second;
    }
    J& push(J value) {
        items_.push_back(std::move(value));
        return items_.back();
    }
    bool empty() const { return kind_ == Kind::Array ? items_.empty() : members_.empty(); }

    // A list whose items each take a line of their own (the children of an object).
    J& itemsOnLines() {
        itemsOnLines_ = true;
        return *this;
    }

    // A value stays on one line unless it holds such a list; then its keys or items go
    // on lines of their own, one column further in for each level.
    std::string print(int indent = 0) const {
        if (!breaks()) return flatText();
        const std::string pad(size_t(indent) + 1, ' ');
        std::string out = kind_ == Kind::Array ? "[\n" : "{\n";
        if (kind_ == Kind::Array) {
            for (size_t i = 0; i < items_.size(); ++i)
                out += pad + items_[i].print(indent + 1) + (i + 1 < items_.size() ? ",\n" : "\n");
        } else {
            for (size_t i = 0; i < members_.size(); ++i)
                out += pad + quoted(members_[i].first) + ": " + members_[i].second.print(indent + 1) +
                       (i + 1 < members_.size() ? ",\n" : "\n");
        }
        return out + std::string(size_t(indent), ' ') + (kind_ == Kind::Array ? "]" : "}");
    }

private:
    bool breaks() const {
        if (itemsOnLines_ && !items_.empty()) return true;
        for (const J& i : items_)
            if (i.breaks()) return true;
        for (const auto& m : members_)
            if (m.second.breaks()) return true;
        return false;
    }

    static std::string quoted(const std::string& s) {
        std::string out = "\"";
        for (char c : s) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out + "\"";
    }

    // Three decimals at most, no trailing zeros, no "-0".
    static std::string number(double n) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", n);
        std::string s = buf;
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s == "-0" ? "0" : s;
    }

    std::string flatText() const {
        switch (kind_) {
        case Kind::Null: return "null";
        case Kind::Bool: return b_ ? "true" : "false";
        case Kind::Number: return number(n_);
        case Kind::String: return quoted(s_);
        case Kind::Array: {
            std::string out = "[";
            for (size_t i = 0; i < items_.size(); ++i) out += (i ? ", " : "") + items_[i].flatText();
            return out + "]";
        }
        case Kind::Object: {
            std::string out = "{";
            for (size_t i = 0; i < members_.size(); ++i)
                out += (i ? ", " : "") + quoted(members_[i].first) + ": " + members_[i].second.flatText();
            return out + "}";
        }
        }
        return "null";
    }

    Kind kind_ = Kind::Null;
    bool itemsOnLines_ = false;
    bool b_ = false;
    double n_ = 0;
    std::string s_;
    std::vector<J> items_;
    std::vector<std::pair<std::string, J>> members_;
};

}  // namespace lj
