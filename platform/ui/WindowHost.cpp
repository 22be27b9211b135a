#include "platform/ui/WindowHost.h"

#include <SDL2/SDL.h>
#include <cairo.h>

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
    m_sdlWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    if (m_sdlWindow) m_renderer = SDL_CreateRenderer(m_sdlWindow, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer) m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!m_texture) {
        m_error = SDL_GetError();
        SysLog("window: no SDL window: %s\n", m_error.c_str());
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_sdlWindow) SDL_DestroyWindow(m_sdlWindow);
        m_renderer = nullptr;
        m_sdlWindow = nullptr;
        return;
    }
    SDL_StartTextInput();
}

WindowHost::~WindowHost() {
    m_window.setRootViewController(nullptr);
    m_app.reset();
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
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
        case SDL_TEXTINPUT:
            m_window.typeText(e.text.text);
            break;
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_BACKSPACE: m_window.typeText("\b"); break;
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

void WindowHost::present() {
    const Image& img = m_window.image();
    cairo_surface_flush(img.surface());
    SDL_UpdateTexture(m_texture, nullptr, cairo_image_surface_get_data(img.surface()),
                      cairo_image_surface_get_stride(img.surface()));
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
    ++m_framesShown;
}

bool WindowHost::runFrame() {
    if (!ok() || m_app->terminated()) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    m_loop.turn();
    if (m_window.renderIfNeeded()) present();
    return !m_app->terminated();
}

void WindowHost::run() {
    while (runFrame()) SDL_Delay(16);
}

}  // namespace ui
