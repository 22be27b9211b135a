#include "platform/ui/WindowHost.h"

#include <SDL2/SDL.h>
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/ui/Clipboard.h"
#include "platform/ui/Motion.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowFit.h"
#include "systemlib/system/systemapi.h"

namespace ui {

namespace {
// What the window shows beside the page once it is wider or taller than the page.
constexpr Uint8 kBorderGrey = 0x28;
// A wheel notch pinches by this much, two fingers this far apart (points) to begin with.
constexpr double kWheelPinchFactor = 1.1;
constexpr double kWheelPinchPoints = 80;
// How long after opening the window is moved in when its frame runs out.
constexpr double kPlacingSeconds = 1;
std::atomic<WindowHost::BordersQuery> g_bordersQuery{nullptr};
}  // namespace

void WindowHost::setBordersQuery(BordersQuery query) { g_bordersQuery.store(query); }

namespace {
std::atomic<const Clock*> g_placingClock{nullptr};
}  // namespace

void WindowHost::setPlacingClock(const Clock* clock) { g_placingClock.store(clock); }

double WindowHost::placingNow() const {
    const Clock* clock = g_placingClock.load();
    return (clock ? *clock : static_cast<const Clock&>(m_clock)).monotonicSeconds();
}

WindowHost::WindowHost(const std::string& title, Size size, double scale)
    : m_loop(m_clock),
      m_window(size, scale > 0 ? std::clamp(scale, WindowFit::kMinScale, WindowFit::kMaxScale) : Screen::kScale),
      m_previousLoop(MainLoop::current()) {
    MainLoop::setCurrent(&m_loop);
    m_app = std::make_unique<Application>(m_loop, m_window);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = SDL_GetError();
        SysLog("window: SDL video did not start: %s\n", m_error.c_str());
        return;
    }
    // The display the window opens on (the first), less its panels; a
    // driver that cannot tell gives the whole display.
    SDL_Rect usable{};
    m_hasUsableArea = SDL_GetDisplayUsableBounds(0, &usable) == 0 || SDL_GetDisplayBounds(0, &usable) == 0;
    m_usableArea = Rect(usable.x, usable.y, usable.w, usable.h);
    if (scale <= 0 && m_hasUsableArea) m_window.setScale(WindowFit::startScale(size, usable.w, usable.h));
    const int w = m_window.image().pixelWidth(), h = m_window.image().pixelHeight();
    m_pageArea = Rect(0, 0, w, h);
    // In the middle of the usable area, not of the whole display, with room
    // for a frame the desktop has not told yet: a panel never covers it.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (m_hasUsableArea) {
        const Point at = WindowFit::placement(m_usableArea, w, h, WindowFit::kAssumedFrame);
        x = static_cast<int>(at.x);
        y = static_cast<int>(at.y);
    }
    // The picture goes straight into the window's own pixels: no renderer,
    // and no texture that SDL would otherwise draw through OpenGL (a software
    // OpenGL on a virtual display, with a thread per core).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_sdlWindow = SDL_CreateWindow(title.c_str(), x, y, w, h, SDL_WINDOW_RESIZABLE);
    SDL_Surface* surface = m_sdlWindow ? SDL_GetWindowSurface(m_sdlWindow) : nullptr;
    if (!surface) {
        m_error = SDL_GetError();
        SysLog("window: no SDL window: %s\n", m_error.c_str());
        if (m_sdlWindow) SDL_DestroyWindow(m_sdlWindow);
        m_sdlWindow = nullptr;
        return;
    }
    SDL_SetWindowMinimumSize(m_sdlWindow, static_cast<int>(std::ceil(size.width * WindowFit::kMinScale)),
                             static_cast<int>(std::ceil(size.height * WindowFit::kMinScale)));
    // A desktop that would not give the size asked for: the page fits what it gave.
    int shownW = w, shownH = h;
    SDL_GetWindowSize(m_sdlWindow, &shownW, &shownH);
    if (shownW != w || shownH != h) fitTo(shownW, shownH);
    // The window is shown: where the desktop put it and what frame it drew
    // are known once its first events are read, which may come a little
    // after its first picture; later the window stays where the user puts it.
    m_placeUntil = placingNow() + kPlacingSeconds;
    SDL_PumpEvents();
    keepFrameInside();
    SDL_StartTextInput();
    // Copy and paste in the fields go through the desktop's clipboard.
    Clipboard::shared().use(
        [] {
            char* t = SDL_GetClipboardText();
            std::string s = t ? t : "";
            SDL_free(t);
            return s;
        },
        [](const std::string& s) { SDL_SetClipboardText(s.c_str()); });
}

void WindowHost::keepFrameInside() {
    if (!m_hasUsableArea || placingNow() > m_placeUntil) return;
    // A desktop that draws no frame, or cannot tell it, keeps the window where it was asked for.
    WindowFit::Frame f;
    const BordersQuery borders = g_bordersQuery.load();
    if ((borders ? borders : SDL_GetWindowBordersSize)(m_sdlWindow, &f.top, &f.left, &f.bottom, &f.right) != 0) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(m_sdlWindow, &x, &y);
    SDL_GetWindowSize(m_sdlWindow, &w, &h);
    // A manager that takes the asked point for its frame's corner puts the
    // inside lower by its title bar than was meant: moved in, whole.
    const Point at = WindowFit::keptInside(m_usableArea, Rect(x, y, w, h), f);
    if (at.x != x || at.y != y) {
        SysLog("window: the frame (%d %d %d %d) ran out of the usable area at %d,%d; moved to %.0f,%.0f\n", f.top,
               f.left, f.bottom, f.right, x, y, at.x, at.y);
        SDL_SetWindowPosition(m_sdlWindow, static_cast<int>(at.x), static_cast<int>(at.y));
    }
}

WindowHost::~WindowHost() {
    m_window.setRootViewController(nullptr);
    m_app.reset();
    if (m_sdlWindow) {
        Clipboard::shared().reset();
        SDL_StopTextInput();
        SDL_DestroyWindow(m_sdlWindow);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    MainLoop::setCurrent(m_previousLoop);
}

void WindowHost::setRoot(const std::shared_ptr<ViewController>& vc) { m_window.setRootViewController(vc); }

Point WindowHost::toPoints(int x, int y) const { return WindowFit::toPoints(m_pageArea, m_window.scale(), x, y); }

Point WindowHost::toPixels(Point points) const { return WindowFit::toPixels(m_pageArea, m_window.scale(), points); }

void WindowHost::fitTo(int width, int height) {
    if (width <= 0 || height <= 0) return;
    const Size page = m_window.size();
    m_window.setScale(WindowFit::fitScale(page, width, height));
    m_pageArea = WindowFit::pageArea(page, m_window.scale(), width, height);
    m_exposed = true;
}

void WindowHost::pinchAt(Point c, int notches) {
    const double now = m_clock.monotonicSeconds();
    const double from = kWheelPinchPoints, to = from * std::pow(kWheelPinchFactor, notches);
    auto fingers = [&](double d, TouchPhase phase) {
        std::vector<Touch> ts(2);
        for (int i = 0; i < 2; ++i) {
            ts[i].id = i;
            ts[i].phase = phase;
            ts[i].location = {c.x + (i == 0 ? -d : d) / 2, c.y};
        }
        m_window.layout();
        m_window.sendTouches(ts, now);
    };
    fingers(from, TouchPhase::Began);
    fingers((from + to) / 2, TouchPhase::Moved);
    fingers(to, TouchPhase::Moved);
    // A turn of the wheel is no tap: the fingers leave as cancelled, so a
    // row, a button or a board under the pointer takes no tap from it.
    fingers(to, TouchPhase::Cancelled);
}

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
            // The border beside the page is no part of the screen.
            if (!m_pageArea.contains({static_cast<double>(e.button.x), static_cast<double>(e.button.y)})) break;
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
        case SDL_MOUSEWHEEL: {
            const Point at{static_cast<double>(e.wheel.mouseX), static_cast<double>(e.wheel.mouseY)};
            // A touchpad's wheel comes in fractions of a notch.
            const double amount = e.wheel.preciseY != 0 ? e.wheel.preciseY : e.wheel.y;
            if (m_mouseDown || amount == 0 || !m_pageArea.contains(at)) break;
            const double sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            const Point p = toPoints(e.wheel.mouseX, e.wheel.mouseY);
            if (SDL_GetModState() & KMOD_CTRL) {
                // Ctrl+wheel pinches about the pointer, where the page takes a pinch (the map, a board).
                if (e.wheel.y != 0) pinchAt(p, std::clamp(static_cast<int>(sign * e.wheel.y), -5, 5));
                break;
            }
            // The wheel turned away from the user shows what lies above.
            m_window.layout();
            const auto& root = m_window.root();
            ScrollView::scrollByWheel(root->hitTest(root->convertFromWindow(p)), std::clamp(-sign * amount, -10.0, 10.0), p);
            break;
        }
        case SDL_WINDOWEVENT:
            // The desktop lost what the window showed: all of it again.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) m_exposed = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) fitTo(e.window.data1, e.window.data2);
            // The desktop may tell the frame and the place it gave only now.
            if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
                keepFrameInside();
            break;
        case SDL_TEXTINPUT:
            m_window.typeText(e.text.text);
            break;
        case SDL_KEYDOWN: {
            const Uint16 held = e.key.keysym.mod;
            // Alt (and the desktop's own keys) chords are the desktop's.
            if (held & (KMOD_ALT | KMOD_GUI)) break;
            unsigned mods = ModNone;
            if (held & KMOD_SHIFT) mods |= ModShift;
            if (held & KMOD_CTRL) mods |= ModCtrl;
            auto key = [&](Key k) { m_window.pressKey(k, mods); };
            switch (e.key.keysym.sym) {
                // SDL sends these as keys, never as text: they take the
                // window's way for keys, as the test host's do. The space bar
                // comes as text too (" "), and only that is taken: text to a
                // field being edited, else a press of the focused control.
                case SDLK_BACKSPACE: m_window.typeText("\b"); break;
                case SDLK_RETURN:
                case SDLK_RETURN2:
                case SDLK_KP_ENTER: key(Key::Return); break;
                case SDLK_TAB: key(Key::Tab); break;
                case SDLK_ESCAPE: key(Key::Escape); break;
                case SDLK_LEFT: key(Key::Left); break;
                case SDLK_RIGHT: key(Key::Right); break;
                case SDLK_UP: key(Key::Up); break;
                case SDLK_DOWN: key(Key::Down); break;
                case SDLK_HOME: key(Key::Home); break;
                case SDLK_END: key(Key::End); break;
                case SDLK_PAGEUP: key(Key::PageUp); break;
                case SDLK_PAGEDOWN: key(Key::PageDown); break;
                case SDLK_DELETE: key(Key::Delete); break;
                // Letters come as text; with Ctrl they are the editing chords.
                case SDLK_a:
                    if (mods & ModCtrl) key(Key::A);
                    break;
                case SDLK_c:
                    if (mods & ModCtrl) key(Key::C);
                    break;
                case SDLK_v:
                    if (mods & ModCtrl) key(Key::V);
                    break;
                case SDLK_x:
                    if (mods & ModCtrl) key(Key::X);
                    break;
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
        }
        default:
            break;
    }
}

void WindowHost::present(const Rect& pixels) {
    SDL_Surface* surface = SDL_GetWindowSurface(m_sdlWindow);
    if (!surface) return;
    const Image& img = m_window.image();
    cairo_surface_flush(img.surface());
    const bool whole = pixels.x() <= 0 && pixels.y() <= 0 && pixels.width() >= img.pixelWidth() &&
                       pixels.height() >= img.pixelHeight();
    if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, kBorderGrey, kBorderGrey, kBorderGrey));
    const int ox = static_cast<int>(m_pageArea.x()), oy = static_cast<int>(m_pageArea.y());
    const int x = std::max(0, static_cast<int>(pixels.x())), y = std::max(0, static_cast<int>(pixels.y()));
    const int w = std::min(static_cast<int>(pixels.width()), std::min(img.pixelWidth(), surface->w - ox) - x);
    const int h = std::min(static_cast<int>(pixels.height()), std::min(img.pixelHeight(), surface->h - oy) - y);
    if (w <= 0 || h <= 0) {
        if (whole) SDL_UpdateWindowSurface(m_sdlWindow);
        return;
    }
    const int srcPitch = cairo_image_surface_get_stride(img.surface());
    const unsigned char* src = cairo_image_surface_get_data(img.surface()) + static_cast<size_t>(y) * srcPitch + x * 4;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    unsigned char* dst = static_cast<unsigned char*>(surface->pixels) + static_cast<size_t>(oy + y) * surface->pitch +
                         static_cast<size_t>(ox + x) * surface->format->BytesPerPixel;
    // The picture's pixels are 32-bit native-endian ARGB, premultiplied;
    // the window's are opaque.
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, src, srcPitch, surface->format->format, dst, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole) {
        SDL_UpdateWindowSurface(m_sdlWindow);
        return;
    }
    const SDL_Rect area{ox + x, oy + y, w, h};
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
