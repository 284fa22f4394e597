#pragma once
// Class-wide events: any argument list, raised to subscribers in subscription order.
// A handler may subscribe or unsubscribe during a raise: the raise walks a snapshot,
// skips handlers removed meanwhile and does not call ones added meanwhile.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace sb {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // The owner key lets unsubscribe(owner) remove what that owner added.
    uint64_t subscribe(Handler handler, const void* owner = nullptr) {
        auto e = std::make_shared<Entry>(Entry{++lastId_, owner, std::move(handler), true});
        entries_.push_back(e);
        return e->id;
    }
    template <class T>
    uint64_t subscribe(T* owner, void (T::*method)(Args...)) {
        return subscribe([owner, method](Args... a) { (owner->*method)(a...); }, owner);
    }

    void unsubscribe(uint64_t id) {
        eraseIf([id](const Entry& e) { return e.id == id; });
    }
    void unsubscribe(const void* owner) {
        if (owner) eraseIf([owner](const Entry& e) { return e.owner == owner; });
    }
    void clear() { eraseIf([](const Entry&) { return true; }); }

    bool hasSubscribers() const { return !entries_.empty(); }
    size_t subscriberCount() const { return entries_.size(); }

    void raise(Args... args) const {
        auto snapshot = entries_;
        for (const auto& e : snapshot)
            if (e->live) e->handler(args...);
    }

private:
    struct Entry {
        uint64_t id;
        const void* owner;
        Handler handler;
        bool live;
    };

    template <class Pred>
    void eraseIf(Pred pred) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (pred(**it)) {
                (*it)->live = false;
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    uint64_t lastId_ = 0;
};

}  // namespace sb
