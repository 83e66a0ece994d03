#pragma once
/// The game window with its OpenGL 3.3 core context (SDL2). Offscreen windows use SDL's
/// offscreen driver (EGL), so no display is needed.
#include <memory>
#include <string>

union SDL_Event;

namespace isles {

struct WindowOptions {
    std::string title = "Isles";
    int width = 1280, height = 720;
    bool resizable = true;
    bool fullscreen = false;
    /// Waits for the display's refresh when the driver allows it.
    bool vsync = true;
    /// Render without a display through SDL's offscreen driver.
    bool offscreen = false;
    /// When no display can be opened, fall back to an offscreen window.
    bool offscreenFallback = true;
};

class Window {
public:
    /// Opens the window and makes its GL context current; null (logged) on failure.
    static std::unique_ptr<Window> Create(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size of the GL drawable in pixels.
    void GetDrawableSize(int& width, int& height) const;
    /// Size in window coordinates (mouse events use these).
    void GetWindowSize(int& width, int& height) const;
    void SetSize(int width, int height);
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool offscreen() const { return offscreen_; }
    /// The user asked to close the window.
    bool closeRequested() const { return closeRequested_; }
    void ClearCloseRequest() { closeRequested_ = false; }
    /// The SDL video driver in use ("x11", "wayland", "offscreen").
    std::string videoDriver() const;
    uint32_t id() const;

    void MakeCurrent();
    void SwapBuffers();
    /// Handles the window's own events (close, resize); true when consumed.
    bool HandleEvent(const SDL_Event& event);

private:
    Window() = default;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool fullscreen_ = false;
    bool offscreen_ = false;
    bool closeRequested_ = false;
};

}  // namespace isles
