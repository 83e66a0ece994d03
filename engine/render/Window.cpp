/*
 * Opens an SDL2 window with an OpenGL 3.3 core context and wraps the SDL calls made on it
 * afterwards. Create starts the video subsystem, sets the GL attributes, then makes the window and
 * the context in that order, undoing the earlier steps when a later one fails. The resulting
 * object owns the window, the context and one reference on the video and events subsystems, all
 * given back by the destructor. HandleEvent only records a close request in a flag; acting on it
 * is left to the caller.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include "engine/core/Debug.h"

namespace isles {
namespace {

// SDL picks its driver while the video subsystem starts, so the hint has to be set before
// SDL_InitSubSystem. Override priority makes it win over an environment variable that names
// another driver.
bool InitVideo(bool offscreen) {
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::LogWarningf("SDL video ({}) failed: {}", offscreen ? "offscreen" : "default", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    bool offscreen = options.offscreen;
    if (!InitVideo(offscreen)) {
        // The second attempt runs only when the first used the default driver and the options
        // allow a fallback; a failed offscreen start is not retried.
        if (offscreen || !options.offscreenFallback || !InitVideo(true)) return nullptr;
        offscreen = true;
    }
    // SDL applies these attributes while it creates the window and the context, so they must be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (offscreen) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!sdlWindow) {
        Debug::LogErrorf("Window creation failed: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        Debug::LogErrorf("OpenGL 3.3 core context failed: {}", SDL_GetError());
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->window_ = sdlWindow;
    w->context_ = context;
    w->offscreen_ = offscreen;
    w->fullscreen_ = options.fullscreen;
    SDL_GL_MakeCurrent(sdlWindow, context);
    // Some drivers (Xvfb, offscreen) refuse a swap interval; frames then run unsynchronised.
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) Debug::Log("Vsync unavailable on this driver");
    Debug::Logf("Window {}x{} on video driver {}", options.width, options.height, w->videoDriver());
    return w;
}

Window::~Window() {
    // Reverse order of creation: the context goes before its window, and the subsystems last.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::GetDrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width, &height);
    // A drawable size of zero or less is replaced by the size in window coordinates.
    if (width <= 0 || height <= 0) GetWindowSize(width, height);
}

void Window::GetWindowSize(int& width, int& height) const { SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &width, &height); }

void Window::SetSize(int width, int height) { SDL_SetWindowSize(static_cast<SDL_Window*>(window_), std::max(width, 1), std::max(height, 1)); }

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogWarningf("Fullscreen switch failed: {}", SDL_GetError());
        return;
    }
    // Reached only after SDL accepted the switch, so a failed attempt leaves the flag, and with it
    // the next ToggleFullscreen, on the old state.
    fullscreen_ = on;
}

std::string Window::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

uint32_t Window::id() const { return SDL_GetWindowID(static_cast<SDL_Window*>(window_)); }

void Window::MakeCurrent() { SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_)); }

void Window::SwapBuffers() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

bool Window::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        closeRequested_ = true;
        return true;
    }
    // Events of other windows are reported as not consumed.
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != id()) return false;
    if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
    return true;
}

}  // namespace isles
