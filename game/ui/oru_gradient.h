#pragma once
// A two-colour gradient over a text or image: every time the graphic's mesh is rebuilt,
// its vertices are coloured from EndColor at the smallest coordinate along the axis to
// StartColor at the largest.
#include <span>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

class OruGradient : public sb::ui::MeshEffect {
public:
    enum class Type { Vertical = 0, Horizontal = 1 };

    Type GradientType = Type::Vertical;
    float Offset = 0;                     // fractions of the extent; positive moves it up (or right)
    sb::Color StartColor = sb::Color::white();
    sb::Color EndColor = sb::Color::black();

    template <class Visit> void fields(Visit& v) {
        v("GradientType", GradientType);
        v("Offset", Offset);
        v("StartColor", StartColor);
        v("EndColor", EndColor);
    }

    void modifyMesh(sb::ui::UiMesh& mesh) override;
};

inline std::span<const sb::EnumEntry> enumNames(OruGradient::Type*) {
    static constexpr sb::EnumEntry e[] = {{"Vertical", 0}, {"Horizontal", 1}};
    return e;
}
