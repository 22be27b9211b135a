/*
 * Holds the application's life-cycle state, announces its changes and keeps the alerts and menus
 * now over the window. enterBackground and enterForeground move the state first, then tell the
 * listeners, then the window's root view controller. Which of the two background states applies
 * follows from whether any task id is held, so both task calls recompute it. Alerts and menus are
 * kept in order of showing, with the last one on top.
 */
#include "platform/ui/Application.h"

#include <algorithm>

#include "platform/ui/AlertView.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/ViewController.h"
#include "systemlib/system/systemapi.h"

namespace ui {

namespace {
Application* g_current = nullptr;
}

// The one current before is remembered, so applications can nest; destroy them in reverse order to
// get it back.
Application::Application(MainLoop& loop, Window& window) : m_loop(loop), m_window(window), m_previous(g_current) {
    g_current = this;
}

Application::~Application() {
    if (g_current == this) g_current = m_previous;
}

Application* Application::current() { return g_current; }

void Application::addLifecycleListener(std::function<void(LifeEvent)> fn, Owner owner) {
    if (fn) m_listeners.push_back({std::move(fn), std::move(owner)});
}

void Application::send(LifeEvent e) {
    // A listener may add another while it runs, which could move the vector's storage, so the loop
    // walks a copy. The added one hears the next event first.
    const auto listeners = m_listeners;
    for (const auto& l : listeners)
        if (l.owner.alive()) l.fn(e);
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(), [](const Listener& l) { return !l.owner.alive(); }),
                      m_listeners.end());
}

void Application::updateBackgroundState() {
    if (m_state == AppState::Foreground) return;
    m_state = m_tasks.empty() ? AppState::BackgroundPaused : AppState::BackgroundRun;
}

void Application::enterBackground() {
    if (m_state != AppState::Foreground || m_terminated) return;
    // Running, not paused, while the listeners are called: a task begun in one of them keeps it
    // so. With no task held, the last line pauses it.
    m_state = AppState::BackgroundRun;
    send(LifeEvent::DidEnterBackground);
    if (auto root = m_window.rootViewController()) root->sendDidEnterBackground();
    updateBackgroundState();
}

void Application::enterForeground() {
    if (m_state == AppState::Foreground || m_terminated) return;
    m_state = AppState::Foreground;
    send(LifeEvent::WillEnterForeground);
    if (auto root = m_window.rootViewController()) root->sendWillEnterForeground();
    send(LifeEvent::DidBecomeActive);
}

void Application::terminate() {
    if (m_terminated) return;
    send(LifeEvent::WillTerminate);
    m_terminated = true;
    m_loop.quit();
}

int Application::beginBackgroundTask() {
    // Ids count up from 1 and are not reused, so ending one twice erases nothing.
    const int id = m_nextTask++;
    m_tasks.insert(id);
    updateBackgroundState();
    return id;
}

void Application::endBackgroundTask(int id) {
    m_tasks.erase(id);
    updateBackgroundState();
}

bool Application::openURL(const std::string& url) {
    m_recorder.urls.push_back(url);
    SysLog("application: open \"%s\"\n", url.c_str());
    return true;
}

void Application::presentAlert(const std::shared_ptr<AlertView>& alert) {
    if (!alert) return;
    m_recorder.alerts.push_back({alert->title(), alert->message(), alert->buttonTitles()});
    m_alerts.push_back(alert);
    alert->setFrame(Rect(0, 0, m_window.size().width, m_window.size().height));
    m_window.addOverlay(alert);
}

void Application::alertDismissed(const AlertView& alert) {
    // Found by address, so an alert below the top one can go too, and an unlisted one changes
    // nothing.
    m_alerts.erase(std::remove_if(m_alerts.begin(), m_alerts.end(), [&](const auto& a) { return a.get() == &alert; }),
                   m_alerts.end());
}

std::shared_ptr<AlertView> Application::topAlert() const { return m_alerts.empty() ? nullptr : m_alerts.back(); }

void Application::presentMenu(const std::shared_ptr<PopupMenu>& menu) {
    if (!menu) return;
    std::vector<std::string> items;
    for (const auto& item : menu->items()) items.push_back(item.title);
    m_recorder.menus.push_back(items);
    m_menus.push_back(menu);
    m_window.addOverlay(menu);
}

void Application::menuDismissed(const PopupMenu& menu) {
    m_menus.erase(std::remove_if(m_menus.begin(), m_menus.end(), [&](const auto& m) { return m.get() == &menu; }),
                  m_menus.end());
}

std::shared_ptr<PopupMenu> Application::topMenu() const { return m_menus.empty() ? nullptr : m_menus.back(); }

}  // namespace ui
