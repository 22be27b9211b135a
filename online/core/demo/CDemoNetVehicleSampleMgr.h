#pragma once
// The tours of one vehicle, newest first: "samples/%s/mgr.db" in the account
// folder, count n then n tour records (104 bytes each).
#include "online/core/demo/TDemoNetRecordList.h"
#include "online/core/net/OLCBNRecords.h"

class CDemoNetVehicleSampleMgr : public TDemoNetRecordList<tagOLCBNTourInfo_t> {
public:
    // A known tour id keeps its first record (its index is returned).
    int AddTour(const tagOLCBNTourInfo_t& tour) { return InsertByTime(tour, &StartOf); }
    // count < 0: no limit.
    void SearchTours(int begin, int end, int offset, int count, std::vector<tagOLCBNTourInfo_t>& page, int* total) const
    {
        SearchByTime(&StartOf, begin, end, offset, count, page, total);
    }

private:
    static int32_t StartOf(const tagOLCBNTourInfo_t& t) { return t.startTime; }
};
