#pragma once
// The account's vehicles with uploaded tours: "%ssamples/vehicle_mgr.db",
// count n then n vehicle ids, appended in upload order.
#include "online/core/demo/TDemoNetRecordList.h"
#include "systemlib/system/systemapi.h"

class CNetDemoSampleKestrovane : public TDemoNetRecordList<_taguuid_t> {
public:
    // 1 when the vehicle was appended, 0 when it was listed.
    int AddVehicle(const _taguuid_t* id)
    {
        if (Find(id) >= 0) {
            return 0;
        }
        m_items.push_back(*id);
        return 1;
    }
};
