#pragma once
// The period search of the drive-record and fuel managers.
#include <new>
#include <vector>

#include "core/samples/DriveFuelStat.h"
#include "core/samples/IVehicleTourListSource.h"

namespace Obd2Core {

template <class Item>
int CVehicleTourTotalsMgr::Search(int begin, int end, int timeSpan, int* count, Item** samples,
                                  void (*add)(Item*, const tagTourSample_t*))
{
    if (count == nullptr || samples == nullptr) {
        return -4;
    }
    if (m_nInit == 0) {
        return -1;
    }
    if (end < begin || IsRefusedTimeSpan(timeSpan) != 0) {
        return -4;
    }
    SysLockMutex(m_hMutex);
    *count = 0;
    IVehicleTourListSource* list = TourList();
    int first = 0;
    int n = 0;
    if (list == nullptr || list->GetTourCountInTimeSpan(begin, end, &first, &n) != 0 || n <= 0) {
        SysUnlockMutex(m_hMutex);
        return 0;
    }
    // One read of each record serves both passes.
    std::vector<tagTourSample_t> tours;
    tours.reserve(static_cast<size_t>(n));
    for (int i = first; i < first + n; ++i) {
        tagTourSample_t t{};
        if (list->GetTourInfoByIdx(i, &t) == 0) {
            tours.push_back(t);
        }
    }
    if (tours.empty()) {
        SysUnlockMutex(m_hMutex);
        return 0;
    }
    int periods = 1;
    int32_t opener = tours[0].nBeginTime;
    for (size_t i = 1; i < tours.size(); ++i) {
        if (OpensNewPeriod(opener, tours[i].nBeginTime, timeSpan) != 0) {
            ++periods;
            opener = tours[i].nBeginTime;
        }
    }
    Item* items = new Item[static_cast<size_t>(periods)]();
    int cur = 0;
    opener = tours[0].nBeginTime;
    for (size_t i = 0; i < tours.size(); ++i) {
        if (i > 0 && OpensNewPeriod(opener, tours[i].nBeginTime, timeSpan) != 0) {
            ++cur;
            opener = tours[i].nBeginTime;
        }
        add(&items[cur], &tours[i]);
    }
    for (int j = 0; j + 1 < periods; ++j) {
        for (int k = j + 1; k < periods; ++k) {
            if (items[k].beginTime < items[j].beginTime) {
                const Item t = items[j];
                items[j] = items[k];
                items[k] = t;
            }
        }
    }
    *count = periods;
    *samples = items;
    SysUnlockMutex(m_hMutex);
    return 0;
}

} // namespace Obd2Core
