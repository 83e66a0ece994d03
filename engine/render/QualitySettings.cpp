/*
 * Keeps the quality presets in one fixed table, built on first use, and moves the current level
 * through it by index.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Debug.h"
#include "engine/core/Math.h"

namespace isles {

const std::vector<QualityLevel>& QualitySettings::levels() {
    static const std::vector<QualityLevel> table = {
        {"Very Low", false, 0, 0, 0, 400, 64},
        {"Low", false, 0, 0, 0, 700, 128},
        {"Medium", true, 1024, 60, 1, 1200, 256},
        {"High", true, 2048, 100, 1, 2500, 512},
        {"Very High", true, 2048, 150, 2, 4000, 1000},
        {"Ultra", true, 4096, 220, 2, 8000, 2000},
    };
    return table;
}

void QualitySettings::SetQualityLevel(int level) {
    // The upper bound comes from the table, so added rows become selectable without a change here.
    // With six rows, 9 becomes 5 and -1 becomes 0.
    int clamped = Mathf::Clamp(level, 0, static_cast<int>(levels().size()) - 1);
    if (clamped != level) Debug::LogWarningf("Quality level {} out of range, using {}", level, clamped);
    // current() indexes the table unchecked, so only a clamped value may be stored.
    level_ = clamped;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const auto& l : levels()) out.push_back(l.name);
    return out;
}

}  // namespace isles
