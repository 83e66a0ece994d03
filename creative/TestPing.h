#pragma once
/// The connectivity probe's last result, shared by every creative manager of the run.
#include <string>

namespace isles {

struct TestPing {
    /// The last probe's result.
    static inline bool status = false;
    /// The probe finished.
    static inline bool isDone = false;
    /// The probed address ("" when the host has none).
    static inline std::string ipAdd;
};

}  // namespace isles
