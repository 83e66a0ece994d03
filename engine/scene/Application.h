#pragma once
/// The running app: quitting, frame-rate target, device facts.
#include <string>

namespace isles {

class Application {
public:
    /// Asks the app to stop at the end of this frame; from now on isQuitting() is true.
    static void Quit();
    /// True once the app started quitting (singletons stop creating instances then).
    static bool isQuitting() { return quitting_; }
    /// Frame rate the app loop caps at; -1 for no cap.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    /// Graphics API version text of the renderer ("OpenGL 3.3 ..."; "Null" headless).
    static const std::string& graphicsDeviceVersion() { return graphicsVersion_; }
    static void SetGraphicsDeviceVersion(std::string v) { graphicsVersion_ = std::move(v); }
    /// True for a touch device layout (set by --touch).
    static bool isMobilePlatform() { return mobile_; }
    static void SetMobilePlatform(bool v) { mobile_ = v; }
    /// Resets the quitting flag (tests that run several app lifetimes in one process).
    static void ResetForTests() { quitting_ = false; }

private:
    static inline bool quitting_ = false;
    static inline int targetFrameRate_ = -1;
    static inline std::string graphicsVersion_ = "Null";
    static inline bool mobile_ = false;
};

}  // namespace isles
