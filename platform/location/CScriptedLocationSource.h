#pragma once
// A location source driven by a script instead of a receiver: tests hand it
// batches, authorisation changes and errors; a run can play a route, one fix
// per interval of the main loop's clock. Thread-safe: any thread may drive it.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/location/ILocationSource.h"
#include "platform/location/LocationDefs.h"

namespace ui {
class MainLoop;
class Timer;
}  // namespace ui

class CScriptedLocationSource : public ILocationSource {
public:
    explicit CScriptedLocationSource(int authorization = kLocationAuthWhenInUse);
    ~CScriptedLocationSource() override;

    void attach(const std::shared_ptr<ILocationSourceListener>& listener) override;
    void detach(const std::shared_ptr<ILocationSourceListener>& listener) override;
    void startUpdates(const std::shared_ptr<ILocationSourceListener>& listener) override;
    void stopUpdates(const std::shared_ptr<ILocationSourceListener>& listener) override;
    int authorizationStatus() const override;

    // To every listener that updates; nothing when none does.
    void deliver(const std::vector<CLocation>& batch);
    // To every attached listener, when the status changes.
    void setAuthorizationStatus(int status);
    // To every listener that updates.
    void fail(int error);
    // How many listeners update now.
    int updatingCount() const;

    // Plays the route on the loop: fix i goes out (as a batch of one, stamped
    // with the loop's wall clock) after i + 1 intervals; the route repeats
    // while `repeat` is set. A new route replaces the one playing.
    void playRoute(ui::MainLoop& loop, std::vector<CLocation> route, double interval, bool repeat = false);
    void stopRoute();

private:
    std::vector<std::shared_ptr<ILocationSourceListener>> updating() const;

    mutable std::mutex m_lock;
    int m_authorization;
    std::vector<std::shared_ptr<ILocationSourceListener>> m_attached;
    std::vector<std::shared_ptr<ILocationSourceListener>> m_updating;
    std::shared_ptr<ui::Timer> m_routeTimer;
    std::shared_ptr<int> m_routeToken;
};
