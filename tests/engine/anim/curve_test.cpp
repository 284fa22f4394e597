#include "engine/anim/curve.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

// One curve, the time to ask for and the value that must come back.
struct CurveCase {
    const char* what;
    AnimationCurve curve;
    float t;
    float expected;
};

// Flat tangents from 0 to 1 give 3t² - 2t³, so at 0.25 the value is 0.1875 - 0.03125 = 0.15625. In
// the smooth row the first segment starts with slope 0 and ends with slope 1, which at its middle
// gives 0.5 - 0.125 = 0.375. Where two keys share a time, the later one holds from exactly that
// time on.
TEST(AnimCurve, EvaluatesSegmentsAndHoldsEndValues) {
    const AnimationCurve ease = AnimationCurve::easeInOut(0, 0, 1, 1);
    const AnimationCurve ramp = AnimationCurve::linear(0, 0, 2, 4);
    const CurveCase cases[] = {
        {"empty curve", AnimationCurve{}, 0.3f, 0.0f},
        {"single key everywhere", AnimationCurve{{0.5f, 7.0f}}, -3.0f, 7.0f},
        {"before the first key", ramp, -1.0f, 0.0f},
        {"after the last key", ramp, 3.0f, 4.0f},
        {"on a key", ramp, 2.0f, 4.0f},
        {"linear tangents give a straight line", ramp, 0.5f, 1.0f},
        {"flat tangents ease in", ease, 0.25f, 0.15625f},
        {"flat tangents meet half way", ease, 0.5f, 0.5f},
        // Hermite with out slope 1 and in slope -1 over a flat segment bulges to 0.25.
        {"free tangents", AnimationCurve{{0, 0, 0, 1}, {1, 0, -1, 0}}, 0.5f, 0.25f},
        {"equal times make a jump", AnimationCurve{{0, 0}, {1, 0}, {1, 5}, {2, 5}}, 1.0f, 5.0f},
        {"just before a jump", AnimationCurve{{0, 0}, {1, 0}, {1, 5}, {2, 5}}, 0.999f, 0.0f},
        {"linear mode from neighbours",
         AnimationCurve{{0, 0, 0, 0, TangentMode::Linear}, {2, 4, 0, 0, TangentMode::Linear}}, 1.5f, 3.0f},
        // Smooth: the middle key takes the slope of its neighbours (1), the ends stay flat.
        {"smooth mode", AnimationCurve{{0, 0, 0, 0, TangentMode::Smooth}, {1, 1, 0, 0, TangentMode::Smooth},
                                       {2, 2, 0, 0, TangentMode::Smooth}}, 0.5f, 0.375f},
        {"keys given out of order", AnimationCurve{{1, 10}, {0, 0}}, 1.0f, 10.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.evaluate(c.t), c.expected, 1e-5f) << c.what;
}

// A visitor that fills the key list the way content reading does, in file order.
class KeyListReader final : public FieldVisitor {
public:
    explicit KeyListReader(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}
    // Serves the key at the current element. A float under any other name is left alone and keeps
    // the value the curve gave it.
    void value(const char* name, float& v) override {
        const Keyframe& k = keys_[element_];
        if (std::string(name) == "time") v = k.time;
        if (std::string(name) == "value") v = k.value;
    }
    void value(const char*, bool&) override {}
    void value(const char*, int&) override {}
    void value(const char*, std::string&) override {}
    void value(const char*, Vec2&) override {}
    void value(const char*, Vec3&) override {}
    void value(const char*, Color&) override {}
    void value(const char*, Quat&) override {}
    void enumValue(const char*, int&, std::span<const EnumEntry>) override {}
    void reference(const char*, RefBase&, const RefKind&) override {}
    void asset(const char*, AssetRefBase&, const AssetKind&) override {}
    // Counts an unnamed record as 1 and a named one as 100, so one total shows both how many there
    // were and of which sort. Three bare keys give 3, while a named record around them would give
    // 103.
    bool beginRecord(const char* name) override { records_ += name ? 100 : 1; return true; }
    // Closing a record moves on to the next key, so the curve must read its keys one after
    // another.
    void endRecord() override { ++element_; }
    void sharedRecord(const char*, std::shared_ptr<void>&, const SharedRecordOps&) override {}
    // Reports the number of keys through size, which tells the curve how many elements to read.
    bool beginList(const char*, size_t& size, bool) override { size = keys_.size(); ++lists_; return true; }
    void endList() override {}
    bool beginMap(const char*, std::vector<std::string>&) override { return false; }
    void endMap() override {}

    int lists_ = 0, records_ = 0;

private:
    std::vector<Keyframe> keys_;
    size_t element_ = 0;
};

struct CurveHolder {
    AnimationCurve alphaCurve;
    template <class Visit> void fields(Visit& v) { v("alphaCurve", alphaCurve); }
};

TEST(AnimCurve, FieldReadsAsAListOfKeysAndSortsThem) {
    CurveHolder holder;
    // The key with the value 1 comes first here but belongs in the middle by time.
    KeyListReader reader({{0.5f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}});
    holder.fields(reader);
    EXPECT_EQ(reader.lists_, 1);
    EXPECT_EQ(reader.records_, 3);  // the keys themselves, not a wrapping record
    ASSERT_EQ(holder.alphaCurve.keys.size(), 3u);
    EXPECT_FLOAT_EQ(holder.alphaCurve.keys[0].time, 0.0f);
    // The peak is found at its own time, so each value moved together with its key in the sort.
    EXPECT_FLOAT_EQ(holder.alphaCurve.evaluate(0.5f), 1.0f);
}

}  // namespace
}  // namespace sb
