#pragma once
// Feeds the phone's position to the online logic while a vehicle is connected.
// It listens to the location service, keeps the best fix of each batch, turns
// it into the position record of the online logic and tells the logic whether
// the phone has no fix, a 2D fix or a 3D fix -- the fix kind may change at
// most once per 2000 ms of the platform's tick, while fixes of the same kind
// go through every time. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>

#include "client/facade/DEZUVPosRecord.h"
#include "platform/location/CLocationManager.h"

namespace ui {
class MainLoop;
}

class DEZUVLocationMgr : public ILocationManagerDelegate {
public:
    // Where the records go: the vehicle selection's flat functions unless a
    // test routes them elsewhere.
    struct Sink {
        int (*setPosCapability)(int kind);
        int (*setPos)(const uint8_t* record);
    };
    static Sink defaultSink();

    // With the platform's default location source, reporting on the current main loop.
    DEZUVLocationMgr();
    DEZUVLocationMgr(std::shared_ptr<ILocationSource> source, ui::MainLoop* loop, Sink sink = defaultSink());
    ~DEZUVLocationMgr() override;
    DEZUVLocationMgr(const DEZUVLocationMgr&) = delete;
    DEZUVLocationMgr& operator=(const DEZUVLocationMgr&) = delete;

    void begin();
    void end();
    void pause();
    void resume();
    void sendPosToLogic(bool force);

    // ILocationManagerDelegate
    void locationManagerDidUpdateLocations(CLocationManager& manager, const std::vector<CLocation>& locations) override;
    void locationManagerDidChangeAuthorizationStatus(CLocationManager& manager, int status) override;
    void locationManagerDidFailWithError(CLocationManager& manager, int error) override;

    bool isStartuped() const { return m_bIsStartuped; }
    int locationKindPre() const { return m_locationKindPre; }
    const std::optional<CLocation>& myLoc() const { return m_myLoc; }

    // The record a fix becomes (before the coordinate transform when
    // `transform` is false), and its fix kind: 2 for 3D, else 1.
    static int FixKindOf(const CLocation& loc);
    static _DEZUVPosRecord_t RecordOf(const CLocation& loc, int kind, bool transform = true);

private:
    void lost();

    std::unique_ptr<CLocationManager> m_locationMgr;
    Sink m_sink;
    uint32_t m_locationValidPreTC = 0;
    int m_locationKindPre = 0;
    bool m_bIsStartuped = false;
    bool m_prePauseStartuped = false;
    std::optional<CLocation> m_myLoc;
};
