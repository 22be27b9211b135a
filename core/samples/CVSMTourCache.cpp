/*
 * Shares loaded tours by reference count. Get answers from the list or loads the file and passes
 * the new tour to Add, which also drops stale and surplus entries. Each entry owns one reference,
 * so dropping it leaves a tour alive for callers that still hold theirs.
 */
#include "core/samples/CVSMTourCache.h"

#include <algorithm>
#include <cstring>

#include "core/samples/CTourSample.h"

namespace Obd2Core {

namespace {

bool SameId(CTourSample* tour, const _taguuid_t& id)
{
    _taguuid_t own;
    std::memset(&own, 0, sizeof(own));
    tour->GetTourId(&own);
    return std::memcmp(&own, &id, sizeof(id)) == 0;
}

} // namespace

CVSMTourCache::CVSMTourCache(CVehicleToolBox* box, const char* folder) : m_pBox(box)
{
    SysStrCpy(m_szFolder, SYS_MAX_PATH, folder != nullptr ? folder : "");
}

CVSMTourCache::~CVSMTourCache()
{
    for (tagEntry_t& e : m_tours) {
        e.tour->Release();
    }
}

CTourSample* CVSMTourCache::Get(const _taguuid_t& id)
{
    for (tagEntry_t& e : m_tours) {
        if (SameId(e.tour, id)) {
            e.tick = SysGetTickCount();
            e.tour->AddRef();
            return e.tour;
        }
    }
    CTourSample* tour = new CTourSample(m_pBox, 0);
    if (tour->LoadFromFile(m_szFolder, &id) != 0) {
        tour->Release();
        return nullptr;
    }
    // The reference from construction goes to the caller; Add takes a second one for the cache.
    Add(tour);
    return tour;
}

void CVSMTourCache::Add(CTourSample* tour)
{
    const uint32_t now = SysGetTickCount();
    tour->AddRef();
    m_tours.push_back({tour, now});
    // The new entry has age 0 and so survives. After an erase the index stays, because the next
    // entry has moved into its place.
    for (size_t i = 0; i < m_tours.size();) {
        if (now - m_tours[i].tick >= kForgetMs) {
            m_tours[i].tour->Release();
            m_tours.erase(m_tours.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (m_tours.size() > kMaxTours) {
        // Newest use first; a later tour moves ahead only with a newer tick.
        std::stable_sort(m_tours.begin(), m_tours.end(), [now](const tagEntry_t& a, const tagEntry_t& b) {
            // Compares ages, not raw ticks, so the order holds across the wrap: at now 0x20, tick
            // 0xFFFFFF00 has age 0x120 and sorts behind tick 0x10.
            return now - a.tick < now - b.tick;
        });
        for (size_t i = kMaxTours; i < m_tours.size(); ++i) {
            m_tours[i].tour->Release();
        }
        m_tours.resize(kMaxTours);
    }
}

void CVSMTourCache::Remove(const _taguuid_t& id)
{
    for (size_t i = 0; i < m_tours.size(); ++i) {
        if (SameId(m_tours[i].tour, id)) {
            m_tours[i].tour->Release();
            m_tours.erase(m_tours.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

} // namespace Obd2Core
