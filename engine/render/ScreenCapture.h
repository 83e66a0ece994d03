#pragma once
/// Screenshots to PNG at an integer multiple of the screen size, taken after the frame is drawn.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace isles {

/// How a capture ended.
struct CaptureResult {
    std::string path;
    bool ok = false;
    int width = 0, height = 0;
};

class ScreenCapture {
public:
    using Callback = std::function<void(const CaptureResult&)>;
    /// Largest supported multiple of the screen size.
    static constexpr int kMaxSuperSize = 8;

    /// Queues a capture of the next drawn frame, rendered again at superSize times the screen
    /// size (values below 1 count as 1), written atomically to path. `done` hears the outcome.
    static void CaptureScreenshot(const std::string& path, int superSize = 1, Callback done = {});
    /// Captures waiting for the next frame.
    static int pendingCount();
    /// The outcome of the latest finished capture.
    static std::optional<CaptureResult> lastResult();
    /// Drops waiting captures (tests, scene resets).
    static void ClearPending();

    /// One queued capture (the renderer takes them).
    struct Request {
        std::string path;
        int superSize = 1;
        Callback done;
    };
    static std::vector<Request> TakePending();
    /// Records and announces the outcome of a request.
    static void Finish(const Request& request, const CaptureResult& result);
    /// Encodes RGBA pixels (first row at the top) as PNG bytes.
    static bool EncodePng(const std::vector<uint8_t>& rgba, int width, int height, std::string& png);
};

}  // namespace isles
