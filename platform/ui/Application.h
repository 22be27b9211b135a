#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/mainloop/MainLoop.h"
#include "platform/ui/Recorder.h"
#include "platform/ui/Window.h"

namespace ui {

class AlertView;
class PopupMenu;

// Life-cycle states: 0 foreground, 1 background run (a background task is
// held), 2 background paused.
enum class AppState { Foreground = 0, BackgroundRun = 1, BackgroundPaused = 2 };
enum class LifeEvent { DidEnterBackground, WillEnterForeground, DidBecomeActive, WillTerminate };

// The running application as its host made it: the loop, the window, the
// life cycle, background tasks, the idle timer, the status bar, addresses
// opened, and the alerts and menus over the screen.
class Application {
public:
    Application(MainLoop& loop, Window& window);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* current();

    MainLoop& loop() const { return m_loop; }
    Clock& clock() const { return m_loop.clock(); }
    Window& window() const { return m_window; }
    Recorder& recorder() { return m_recorder; }

    AppState state() const { return m_state; }
    void enterBackground();
    void enterForeground();
    void terminate();
    bool terminated() const { return m_terminated; }
    void addLifecycleListener(std::function<void(LifeEvent)> fn, Owner owner = {});

    int beginBackgroundTask();
    void endBackgroundTask(int id);
    bool idleTimerDisabled() const { return m_idleTimerDisabled; }
    void setIdleTimerDisabled(bool on) { m_idleTimerDisabled = on; }
    bool statusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool on) { m_statusBarHidden = on; }
    double statusBarHeight() const { return m_statusBarHidden ? 0 : 20; }
    // 1 portrait, 2 upside down, 3 and 4 landscape (home button right / left).
    // The hosts never turn the window; a test may set it.
    int statusBarOrientation() const { return m_statusBarOrientation; }
    void setStatusBarOrientation(int orientation) { m_statusBarOrientation = orientation; }
    // Recorded; the desktop has no dialler or browser to hand them to.
    bool openURL(const std::string& url);

    // The screens' alerts and menus over the window.
    void presentAlert(const std::shared_ptr<AlertView>& alert);
    void alertDismissed(const AlertView& alert);
    std::shared_ptr<AlertView> topAlert() const;
    void presentMenu(const std::shared_ptr<PopupMenu>& menu);
    void menuDismissed(const PopupMenu& menu);
    std::shared_ptr<PopupMenu> topMenu() const;

    // Notes a push for the recorder.
    void notePush(const std::string& identifier) { m_recorder.pushes.push_back(identifier); }

private:
    void send(LifeEvent e);
    void updateBackgroundState();

    MainLoop& m_loop;
    Window& m_window;
    Recorder m_recorder;
    AppState m_state = AppState::Foreground;
    bool m_terminated = false;
    bool m_idleTimerDisabled = false;
    bool m_statusBarHidden = false;
    int m_statusBarOrientation = 1;
    std::set<int> m_tasks;
    int m_nextTask = 1;
    struct Listener {
        std::function<void(LifeEvent)> fn;
        Owner owner;
    };
    std::vector<Listener> m_listeners;
    std::vector<std::shared_ptr<AlertView>> m_alerts;
    std::vector<std::shared_ptr<PopupMenu>> m_menus;
    Application* m_previous;
};

}  // namespace ui
