#pragma once
// The bookings and rescue requests a demo account made at the demo provider:
// one list file per kind in the account's folder, newest first. Each entry
// keeps the vehicle and provider it was made for and when it came in, so that
// a query lists an account's own requests for one vehicle.
#include <cstdint>
#include <vector>

#include "online/core/demo/TDemoNetRecordList.h"
#include "systemlib/system/systemapi.h"

template <class TSession>
struct TDemoNetBooking {
    _taguuid_t vehicleId;
    int32_t providerId;
    int32_t committed;  // wall seconds when the request came in
    TSession session;
};

template <class TSession>
class TDemoNetBookingList : public TDemoNetRecordList<TDemoNetBooking<TSession>> {
public:
    void Add(const TDemoNetBooking<TSession>& booking)
    {
        auto& items = this->m_items;
        size_t pos = 0;
        while (pos < items.size() && items[pos].committed > booking.committed) {
            ++pos;
        }
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(pos), booking);
    }
    // The requests for the vehicle at the provider that came in within
    // [begin, end] (an end or begin of 0 or less leaves that side open); the
    // page from offset, at most count of them (below 0: no limit).
    void Search(const _taguuid_t& vehicle, int providerId, int begin, int end, int offset, int count,
        std::vector<TSession>& page, int* total) const
    {
        page.clear();
        int kept = 0;
        for (const auto& b : this->m_items) {
            if (std::memcmp(&b.vehicleId, &vehicle, sizeof(vehicle)) != 0 || b.providerId != providerId) {
                continue;
            }
            if ((begin > 0 && b.committed < begin) || (end > 0 && b.committed > end)) {
                continue;
            }
            if (kept >= offset && (count < 0 || static_cast<int>(page.size()) < count)) {
                page.push_back(b.session);
            }
            ++kept;
        }
        *total = kept;
    }
};
