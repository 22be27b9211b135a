#pragma once

#include <memory>
#include <string>

#include "platform/mainloop/MainLoop.h"
#include "platform/mainloop/SystemClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

struct SDL_Window;
union SDL_Event;

namespace ui {

// The desktop host: an SDL2 window showing the app's window picture. The
// window opens as big as fits the display's usable area (WindowFit) unless
// a scale is given, in the middle of that area with its frame inside it
// (moved in once shown if the desktop's frame still runs out), and may be
// resized: the page is drawn again, by Cairo, at the scale that fits,
// keeping its shape, with a plain border round it.
// The mouse is one finger (click counts are tap counts), at the page point
// drawn under it; with Ctrl held a second finger mirrors it about the
// centre (pinch). The wheel scrolls the deepest scroll view under the
// pointer that can still move that way (ScrollView::scrollByWheel); with
// Ctrl it pinches about the pointer instead. F1 shakes, F2/F3 tilt left and
// right, F4 lays the phone flat, F5/F6 send the app to the background and
// back; typed text and Backspace go to the first responder through
// Window::typeText, and the other keys (Tab, Return and keypad Enter,
// Escape, the arrows, Home, End, Page Up and Down, Delete, and Ctrl+A, C, V
// and X), with Shift and Ctrl, take Window::pressKey, as the test host's
// typing and keys do (the space bar is taken as text only). Fields copy
// and paste through SDL's clipboard. Closing the window ends the app.
class WindowHost {
public:
    // A scale of kFitDisplay opens the window at WindowFit::startScale of the
    // display's usable area; another is kept (within WindowFit's limits)
    // until the window is resized.
    static constexpr double kFitDisplay = 0;
    explicit WindowHost(const std::string& title, Size size = Screen::size(), double scale = kFitDisplay);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    bool ok() const { return m_sdlWindow != nullptr; }
    const std::string& error() const { return m_error; }
    MainLoop& loop() { return m_loop; }
    Window& window() { return m_window; }
    Application& app() { return *m_app; }

    void setRoot(const std::shared_ptr<ViewController>& vc);
    // Handles the pending events, turns the loop and shows a new picture when
    // something changed. False once the app has ended.
    bool runFrame();
    // Sleeps until there is something to do: a desktop event, a timer or
    // task of the loop that is due, the next step of a running animation
    // (frames at most 60 a second), or `maxSeconds` at the latest (the
    // logic's threads post without waking the desktop's event wait).
    void waitForWork(double maxSeconds = kIdleWaitSeconds);
    static constexpr double kIdleWaitSeconds = 0.05;
    // Frames until the app ends.
    void run();
    int framesShown() const { return m_framesShown; }
    // Sends an SDL event as if it came from the desktop (for tests).
    void handleEvent(const SDL_Event& e);
    // How the frame the desktop draws round a window is read, as
    // SDL_GetWindowBordersSize reads it (0 when the desktop told it). A test
    // stands in for a window manager here, which SDL's offscreen driver
    // lacks; nullptr reads the desktop's again. Set before a host opens.
    using BordersQuery = int (*)(SDL_Window*, int* top, int* left, int* bottom, int* right);
    static void setBordersQuery(BordersQuery query);
    // The clock that times the placing after the window opens, for a test
    // that must not hang on the machine's speed; nullptr is the host's own.
    // Set before a host opens.
    static void setPlacingClock(const Clock* clock);
    SDL_Window* sdlWindow() const { return m_sdlWindow; }
    // The window pixels the page is drawn on, and the pixel a page point is drawn at.
    const Rect& pageArea() const { return m_pageArea; }
    Point toPixels(Point points) const;

private:
    Point toPoints(int x, int y) const;
    // The page drawn at the scale that fits a window of this inside size.
    void fitTo(int width, int height);
    void pinchAt(Point center, int notches);
    // Just after the window opened: moves it in when its frame runs out of
    // the usable area.
    void keepFrameInside();
    double placingNow() const;
    void present(const Rect& pixels);

    SystemClock m_clock;
    MainLoop m_loop;
    Window m_window;
    std::unique_ptr<Application> m_app;
    MainLoop* m_previousLoop;
    SDL_Window* m_sdlWindow = nullptr;
    std::string m_error;
    Rect m_pageArea;
    Rect m_usableArea;
    bool m_hasUsableArea = false;
    double m_placeUntil = 0;
    bool m_mouseDown = false;
    bool m_pinching = false;
    bool m_exposed = false;
    int m_framesShown = 0;
};

}  // namespace ui
