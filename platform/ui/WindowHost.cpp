#include "platform/ui/WindowHost.h"

#include <SDL2/SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "platform/ui/Motion.h"
#include "platform/ui/ViewController.h"
#include "systemlib/system/systemapi.h"

namespace ui {

WindowHost::WindowHost(const std::string& title, Size size, double scale)
    : m_loop(m_clock), m_window(size, scale), m_previousLoop(MainLoop::current()) {
    MainLoop::setCurrent(&m_loop);
    m_app = std::make_unique<Application>(m_loop, m_window);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = SDL_GetError();
        SysLog("window: SDL video did not start: %s\n", m_error.c_str());
        return;
    }
    const int w = m_window.image().pixelWidth(), h = m_window.image().pixelHeight();
    // The picture goes straight into the window's own pixels: no renderer,
    // and no texture that SDL would otherwise draw through OpenGL (a software
    // OpenGL on a virtual display, with a thread per core).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_sdlWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    SDL_Surface* surface = m_sdlWindow ? SDL_GetWindowSurface(m_sdlWindow) : nullptr;
    if (!surface) {
        m_error = SDL_GetError();
        SysLog("window: no SDL window: %s\n", m_error.c_str());
        if (m_sdlWindow) SDL_DestroyWindow(m_sdlWindow);
        m_sdlWindow = nullptr;
        return;
    }
    SDL_StartTextInput();
}

WindowHost::~WindowHost() {
    m_window.setRootViewController(nullptr);
    m_app.reset();
    if (m_sdlWindow) {
        SDL_StopTextInput();
        SDL_DestroyWindow(m_sdlWindow);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    MainLoop::setCurrent(m_previousLoop);
}

void WindowHost::setRoot(const std::shared_ptr<ViewController>& vc) { m_window.setRootViewController(vc); }

Point WindowHost::toPoints(int x, int y) const { return {x / m_window.scale(), y / m_window.scale()}; }

void WindowHost::handleEvent(const SDL_Event& e) {
    const double now = m_clock.monotonicSeconds();
    const Size s = m_window.size();
    auto fingers = [&](Point p, TouchPhase phase, int taps) {
        std::vector<Touch> ts;
        Touch t;
        t.id = 0;
        t.phase = phase;
        t.location = p;
        t.tapCount = taps;
        ts.push_back(t);
        if (m_pinching) {
            t.id = 1;
            t.location = {s.width - p.x, s.height - p.y};
            ts.push_back(t);
        }
        // As the test host does: the views are where the last change put them.
        m_window.layout();
        m_window.sendTouches(ts, now);
    };
    switch (e.type) {
        case SDL_QUIT:
            m_app->terminate();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || m_mouseDown) break;
            m_mouseDown = true;
            m_pinching = (SDL_GetModState() & KMOD_CTRL) != 0;
            fingers(toPoints(e.button.x, e.button.y), TouchPhase::Began, e.button.clicks);
            break;
        case SDL_MOUSEMOTION:
            if (m_mouseDown) fingers(toPoints(e.motion.x, e.motion.y), TouchPhase::Moved, 1);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !m_mouseDown) break;
            fingers(toPoints(e.button.x, e.button.y), TouchPhase::Ended, e.button.clicks);
            m_mouseDown = false;
            m_pinching = false;
            break;
        case SDL_WINDOWEVENT:
            // The desktop lost what the window showed: all of it again.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) m_exposed = true;
            break;
        case SDL_TEXTINPUT:
            m_window.typeText(e.text.text);
            break;
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                // SDL sends these as keys, never as text: they reach the
                // first responder as the test host's typing does.
                case SDLK_BACKSPACE: m_window.typeText("\b"); break;
                case SDLK_RETURN:
                case SDLK_RETURN2:
                case SDLK_KP_ENTER: m_window.typeText("\n"); break;
                case SDLK_TAB: m_window.typeText("\t"); break;
                case SDLK_F1: {
                    // A shake: a few strong samples, then rest.
                    Motion::shared().setAcceleration(2.2, 0.4, -1);
                    m_loop.postAfter(0.3, [] { Motion::shared().setAcceleration(0, 0, -1); });
                    break;
                }
                case SDLK_F2: Motion::shared().setAcceleration(-1, 0, 0); break;
                case SDLK_F3: Motion::shared().setAcceleration(1, 0, 0); break;
                case SDLK_F4: Motion::shared().setAcceleration(0, 0, -1); break;
                case SDLK_F5: m_app->enterBackground(); break;
                case SDLK_F6: m_app->enterForeground(); break;
                default: break;
            }
            break;
        default:
            break;
    }
}

void WindowHost::present(const Rect& pixels) {
    SDL_Surface* surface = SDL_GetWindowSurface(m_sdlWindow);
    if (!surface) return;
    const Image& img = m_window.image();
    cairo_surface_flush(img.surface());
    const int x = std::max(0, static_cast<int>(pixels.x())), y = std::max(0, static_cast<int>(pixels.y()));
    const int w = std::min(static_cast<int>(pixels.width()), std::min(img.pixelWidth(), surface->w) - x);
    const int h = std::min(static_cast<int>(pixels.height()), std::min(img.pixelHeight(), surface->h) - y);
    if (w <= 0 || h <= 0) return;
    const int srcPitch = cairo_image_surface_get_stride(img.surface());
    const unsigned char* src = cairo_image_surface_get_data(img.surface()) + static_cast<size_t>(y) * srcPitch + x * 4;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    unsigned char* dst = static_cast<unsigned char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
                         static_cast<size_t>(x) * surface->format->BytesPerPixel;
    // The picture's pixels are 32-bit native-endian ARGB, premultiplied;
    // the window's are opaque.
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, src, srcPitch, surface->format->format, dst, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const SDL_Rect area{x, y, w, h};
    SDL_UpdateWindowSurfaceRects(m_sdlWindow, &area, 1);
}

bool WindowHost::runFrame() {
    if (!ok() || m_app->terminated()) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    m_loop.turn();
    // Only what changed goes to the desktop; nothing when nothing did.
    const Rect all(0, 0, m_window.image().pixelWidth(), m_window.image().pixelHeight());
    if (m_window.renderIfNeeded()) {
        present(m_exposed ? all : m_window.renderedArea());
        ++m_framesShown;
    } else if (m_exposed) {
        present(all);
    }
    m_exposed = false;
    return !m_app->terminated();
}

void WindowHost::waitForWork(double maxSeconds) {
    double wait = maxSeconds;
    const double due = m_loop.nextDueIn();
    if (due >= 0) wait = std::min(wait, due);
    if (m_loop.hasFades() || m_window.needsRender()) wait = std::min(wait, 1.0 / 60.0);
    if (m_loop.pendingTasks() > 0) wait = 0;
    if (wait <= 0) return;
    SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(wait * 1000)));
}

void WindowHost::run() {
    while (runFrame()) waitForWork();
}

}  // namespace ui
