#pragma once
// Base of the request actors: each carries out one kind of OBD request for
// the vehicle's data-access manager and keeps its latest result for the
// vehicle's sub-managers.
#include <mutex>

namespace Obd2Core {
class CConfigCtrl;
}

class CVDAActor {
public:
    explicit CVDAActor(Obd2Core::CConfigCtrl* config) : m_pConfig(config) {}
    virtual ~CVDAActor() = default;
    CVDAActor(const CVDAActor&) = delete;
    CVDAActor& operator=(const CVDAActor&) = delete;

    // Results: 0 success, -2 not started, 10 nothing to do, else a driver error.
    virtual int Start() = 0;
    virtual int Stop() = 0;
    virtual int Execute() = 0;

protected:
    Obd2Core::CConfigCtrl* m_pConfig;  // not owned
    mutable std::recursive_mutex m_mutex;
};
