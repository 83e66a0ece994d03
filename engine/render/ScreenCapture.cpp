/*
 * Keeps a queue of screenshot requests and the latest outcome behind one mutex. CaptureScreenshot
 * adds to the queue, TakePending hands the whole batch over, and Finish stores an outcome and then
 * tells the requester. EncodePng stands apart and touches none of the shared state.
 */
#include "engine/render/ScreenCapture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <mutex>
#include <utility>

#include "engine/core/Debug.h"

namespace isles {
namespace {
struct State {
    std::mutex mutex;
    std::vector<ScreenCapture::Request> pending;
    std::optional<CaptureResult> last;
};
State& state() {
    static State s;
    return s;
}
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

void ScreenCapture::CaptureScreenshot(const std::string& path, int superSize, Callback done) {
    if (superSize > kMaxSuperSize) {
        Debug::LogWarningf("Screenshot size multiple {} too large, using {}", superSize, kMaxSuperSize);
        superSize = kMaxSuperSize;
    }
    std::lock_guard lock(state().mutex);
    state().pending.push_back({path, std::max(superSize, 1), std::move(done)});
}

int ScreenCapture::pendingCount() {
    std::lock_guard lock(state().mutex);
    return static_cast<int>(state().pending.size());
}

std::optional<CaptureResult> ScreenCapture::lastResult() {
    std::lock_guard lock(state().mutex);
    return state().last;
}

void ScreenCapture::ClearPending() {
    std::lock_guard lock(state().mutex);
    state().pending.clear();
}

std::vector<ScreenCapture::Request> ScreenCapture::TakePending() {
    std::lock_guard lock(state().mutex);
    // The exchange leaves an empty queue, so each request is handed out once and later ones wait
    // for the next call.
    return std::exchange(state().pending, {});
}

void ScreenCapture::Finish(const Request& request, const CaptureResult& result) {
    {
        // The lock ends with this block, before the callback runs: a callback may queue another
        // capture, and std::mutex cannot be locked twice by one thread.
        std::lock_guard lock(state().mutex);
        state().last = result;
    }
    if (result.ok) Debug::Logf("Screenshot saved: {} ({}x{})", result.path, result.width, result.height);
    if (request.done) request.done(result);
}

bool ScreenCapture::EncodePng(const std::vector<uint8_t>& rgba, int width, int height, std::string& png) {
    png.clear();
    // The cast comes first so the product is computed in size_t, not int; 1920x1080 needs 8294400
    // bytes.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    return stbi_write_png_to_func(AppendBytes, &png, width, height, 4, rgba.data(), width * 4) != 0 && !png.empty();
}

}  // namespace isles
