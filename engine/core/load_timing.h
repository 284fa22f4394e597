#pragma once
// Where start-up and scene loads spend their time, for --startup-report. Off unless
// switched on; then a span costs two clock reads. Spans nest, and an inner span's time
// counts to its own kind only, so the kinds add up without double counting.
//
//   LoadSpan span(LoadWork::TemplateCopies);   // until the end of the scope
#include <array>
#include <cstddef>

namespace sb {

enum class LoadWork { ContentParse, TemplateCopies, PhysicsBodies, SceneUnload, Count };

struct LoadTotals {
    std::array<double, std::size_t(LoadWork::Count)> seconds{};

    double operator[](LoadWork w) const { return seconds[std::size_t(w)]; }
    LoadTotals operator-(const LoadTotals& earlier) const;
};

namespace load_timing {
void enable(bool on);
bool enabled();
// Summed since the process started; a span still open counts up to now.
LoadTotals totals();
// Seconds on the clock the spans use (steady, from an arbitrary start).
double now();
// The scene manager notes each load as it begins; reports pair it with the frame after.
void noteSceneLoad();
int sceneLoads();
double lastSceneLoadAt();
LoadTotals totalsAtLastSceneLoad();
}  // namespace load_timing

class LoadSpan {
public:
    explicit LoadSpan(LoadWork work);
    ~LoadSpan();
    LoadSpan(const LoadSpan&) = delete;
    LoadSpan& operator=(const LoadSpan&) = delete;

private:
    bool open_ = false;
};

}  // namespace sb
