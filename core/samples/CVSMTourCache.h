#pragma once
// The few tours a vehicle's sample manager keeps loaded: at most six, each
// forgotten 30,001 ms after its last use once another tour is added. No lock
// of its own: the sample manager guards it.
#include <cstdint>
#include <vector>

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CVehicleToolBox;
class CTourSample;

class CVSMTourCache {
public:
    static constexpr uint32_t kForgetMs = 30001;
    static constexpr size_t kMaxTours = 6;

    CVSMTourCache(CVehicleToolBox* box, const char* folder);
    ~CVSMTourCache();
    CVSMTourCache(const CVSMTourCache&) = delete;
    CVSMTourCache& operator=(const CVSMTourCache&) = delete;

    // The tour with a reference for the caller, loaded from its file when not
    // cached; null when the load fails.
    CTourSample* Get(const _taguuid_t& id);
    // Keeps a reference of its own to the tour.
    void Add(CTourSample* tour);
    void Remove(const _taguuid_t& id);
    size_t Count() const { return m_tours.size(); }

private:
    struct tagEntry_t {
        CTourSample* tour;
        uint32_t tick;
    };
    CVehicleToolBox* m_pBox;
    char m_szFolder[SYS_MAX_PATH];
    std::vector<tagEntry_t> m_tours;
};

} // namespace Obd2Core
