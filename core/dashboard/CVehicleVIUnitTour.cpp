/*
 * Answers what kind of data item sits at a position on the board. Each query has ItemAt turn the
 * index into an item id, asking the board afresh, then tests the id's class; the source queries
 * also split the id into type and sub-index. The tour holds its own reference to the board from
 * construction to destruction.
 */
#include "core/dashboard/CVehicleVIUnitTour.h"

#include "core/dashboard/IVIMeter.h"
#include "core/foundation/DataItemTable.h"

namespace Obd2Core {

CVehicleVIUnitTour::CVehicleVIUnitTour(CVehicleToolBox* box, IVIUnit* board, ITourSample* sample)
    : CVehicleTour(box, sample), m_pBoard(board)
{
    if (m_pBoard != nullptr) {
        m_pBoard->AddRef();
    }
}

CVehicleVIUnitTour::~CVehicleVIUnitTour()
{
    if (m_pBoard != nullptr) {
        m_pBoard->Release();
    }
}

// The meter arrives with a reference that is released here once the id is read. A null board, a
// failed lookup and a missing meter all give 0, which the queries treat as no item.
int CVehicleVIUnitTour::ItemAt(int idx)
{
    IVIMeter* meter = nullptr;
    if (m_pBoard == nullptr || m_pBoard->GetMeterByIdx(idx, &meter) != 0 || meter == nullptr) {
        return 0;
    }
    int item = 0;
    meter->GetItemId(&item);
    meter->Release();
    return item;
}

int CVehicleVIUnitTour::IsESItem(int meterIdx)
{
    const int item = ItemAt(meterIdx);
    // The namespace prefix is needed: the member of the same name hides the free function.
    return item != 0 && Obd2Core::IsESItem(item) == 1 ? 1 : 0;
}

int CVehicleVIUnitTour::GetESItemSource(int meterIdx, int* type, int* sub)
{
    const int item = ItemAt(meterIdx);
    if (item == 0 || Obd2Core::IsESItem(item) != 1) {
        // On -4 type and sub are left untouched, as in the other source queries, so read them only
        // after a 0.
        return -4;
    }
    ItemToESType(item, type, sub);
    return 0;
}

int CVehicleVIUnitTour::IsPSItem(int meterIdx)
{
    const int item = ItemAt(meterIdx);
    return item != 0 && Obd2Core::IsPSItem(item) == 1 ? 1 : 0;
}

int CVehicleVIUnitTour::GetPSItemSource(int meterIdx, int* type, int* sub)
{
    const int item = ItemAt(meterIdx);
    if (item == 0 || Obd2Core::IsPSItem(item) != 1) {
        return -4;
    }
    ItemToPSType(item, type, sub);
    return 0;
}

int CVehicleVIUnitTour::IsVSItem(int meterIdx)
{
    const int item = ItemAt(meterIdx);
    return item != 0 && Obd2Core::IsVSItem(item) == 1 ? 1 : 0;
}

int CVehicleVIUnitTour::GetVSItemSource(int meterIdx, int* type, int* sub)
{
    const int item = ItemAt(meterIdx);
    if (item == 0 || Obd2Core::IsVSItem(item) != 1) {
        return -4;
    }
    ItemToVSType(item, type, sub);
    return 0;
}

int CVehicleVIUnitTour::IsApplyItem(int meterIdx)
{
    const int item = ItemAt(meterIdx);
    return item != 0 && Obd2Core::IsApplyItem(item) == 1 ? 1 : 0;
}

int CVehicleVIUnitTour::GetApplyItemSource(int meterIdx, int* type, int* sub)
{
    const int item = ItemAt(meterIdx);
    if (item == 0 || Obd2Core::IsApplyItem(item) != 1) {
        return -4;
    }
    ItemToApplyType(item, type, sub);
    return 0;
}

} // namespace Obd2Core
