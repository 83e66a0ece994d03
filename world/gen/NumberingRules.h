#pragma once
/// The numbering rules that keep persisted keys apart (keys are concatenations without
/// separators): vehicle numbers are two digits 10..99 and unique, customisation slots are one
/// digit 1..9 with at most 10 options, world challenges are numbered 1..99 and unique, and
/// every course has 6..20 checkpoints and ascending star times.
#include <string>
#include <vector>

#include "world/gen/WorldLayout.h"

namespace isles {

class NumberingRules {
public:
    /// One line per violation in the vehicle catalogue; empty when it keeps the rules.
    static std::vector<std::string> CheckCatalog(const std::vector<VehicleSpec>& specs);
    /// One line per violation among a layout's courses.
    static std::vector<std::string> CheckCourses(const std::vector<Course>& courses);
};

}  // namespace isles
