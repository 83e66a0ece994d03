/*
 * Checks a vehicle catalogue and a list of courses against the numbering limits and collects one
 * message per violation. Neither check stops at the first problem, so one entry can add several
 * lines, and an empty result means that nothing was found. A set of numbers seen so far, local to
 * each call, finds duplicates.
 */
#include "world/gen/NumberingRules.h"

#include <set>

#include <fmt/format.h>

namespace isles {

std::vector<std::string> NumberingRules::CheckCatalog(const std::vector<VehicleSpec>& specs) {
    std::vector<std::string> out;
    std::set<int> seen;
    for (const VehicleSpec& s : specs) {
        if (s.number < 10 || s.number > 99)
            out.push_back(fmt::format("vehicle {} has number {}, outside 10..99", s.name, s.number));
        // insert reports false when the number is already present, so a number used three times
        // gives two messages.
        if (!seen.insert(s.number).second) out.push_back(fmt::format("vehicle number {} is used twice", s.number));
        if (s.slotOptions.size() > 9)
            out.push_back(fmt::format("vehicle {} has {} customisation slots, more than 9", s.name, s.slotOptions.size()));
        for (size_t i = 0; i < s.slotOptions.size(); ++i)
            if (s.slotOptions[i] < 1 || s.slotOptions[i] > 10)
                out.push_back(fmt::format("vehicle {} slot {} has {} options, outside 1..10", s.name, i + 1, s.slotOptions[i]));
    }
    return out;
}

std::vector<std::string> NumberingRules::CheckCourses(const std::vector<Course>& courses) {
    std::vector<std::string> out;
    std::set<int> seen;
    for (const Course& c : courses) {
        if (c.number < 1 || c.number > 99)
            out.push_back(fmt::format("challenge {} has number {}, outside 1..99", c.name, c.number));
        if (!seen.insert(c.number).second) out.push_back(fmt::format("challenge number {} is used twice", c.number));
        if (c.checkpoints.size() < 6 || c.checkpoints.size() > 20)
            out.push_back(fmt::format("challenge {} has {} checkpoints, outside 6..20", c.name, c.checkpoints.size()));
        // Times must rise strictly from a positive first one, so equal times are reported.
        if (!(c.times[0] > 0 && c.times[0] < c.times[1] && c.times[1] < c.times[2]))
            out.push_back(fmt::format("challenge {} star times {}, {}, {} do not ascend", c.name, c.times[0], c.times[1], c.times[2]));
        // Tier 0 has the shortest time and the highest reward; equal rewards pass, such as 300,
        // 200, 200.
        if (!(c.rewards[2] > 0 && c.rewards[2] <= c.rewards[1] && c.rewards[1] <= c.rewards[0]))
            out.push_back(fmt::format("challenge {} rewards do not grow with the tier", c.name));
    }
    return out;
}

}  // namespace isles
