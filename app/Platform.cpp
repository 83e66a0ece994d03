/*
 * Creates the renderer for the display mode, falls back to the null one when that yields nothing,
 * and hands it to the engine along with the UI system. The window and the overlay stay owned here.
 */
#include "app/Platform.h"

#include "engine/core/Debug.h"
#include "engine/render/FrameTimeOverlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlInputBackend.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiSystem.h"

namespace isles {

Platform::Platform(Engine& engine, DisplayMode mode, bool showFrameTime) {
    std::unique_ptr<RenderSystem> renderer;
    if (mode == DisplayMode::Window) {
        window_ = Window::Create(WindowOptions{});
        if (window_) {
            // The backend gets a bare pointer; window_ keeps the ownership.
            engine.AddSystem(std::make_unique<SdlInputBackend>(window_.get()));
            renderer = RenderSystem::CreateForWindow(*window_);
        }
    } else if (mode == DisplayMode::Offscreen) {
        renderer = RenderSystem::CreateOffscreen(1280, 720);
        if (renderer) renderer->drawOnlyForCaptures = true;
    }
    // Must be read before the fallback fills the pointer, or drawing() would be true for the null
    // renderer.
    drawing_ = renderer != nullptr;
    if (!renderer) {
        if (mode != DisplayMode::Null) Debug::LogWarning("no graphics device: running without drawing");
        renderer = RenderSystem::CreateNull(1280, 720);
        // Nothing is shown: a frame is only worth collecting when a capture asks for it.
        renderer->drawOnlyForCaptures = true;
    }
    // Ownership moves to the engine, so the renderer cannot be configured below this.
    engine.AddSystem(std::move(renderer));
    engine.AddSystem(std::make_unique<UiSystem>());
    overlay_ = std::make_unique<FrameTimeOverlay>();
    overlay_->visible = showFrameTime;
}

Platform::~Platform() = default;

void Platform::RecordFrame(float seconds) { overlay_->AddFrame(seconds); }

}  // namespace isles
