/*
 * Supplies the drive-record side of the shared totals manager: which accumulator and tour objects
 * to create, how a search turns tours into samples, and whom to tell about changed totals. Item
 * queries go to m_items, which OnInit sets up and OnUninit takes down, so they answer -1 until
 * m_nInit is set. Searches run in the base class, with this file passing in only the sample
 * conversion.
 */
#include "core/samples/CVehicleDriveRecordMgr.h"

#include "core/foundation/ICtrlProtocol.h"
#include "core/link/CVehicleToolBox.h"
#include "core/samples/CVDRAddInfo.h"
#include "core/samples/CVehicleDriveRecordTour.h"
#include "core/samples/DriveFuelStat.h"

namespace Obd2Core {

CVehicleDriveRecordMgr::~CVehicleDriveRecordMgr()
{
    // Must run here: once this destructor ends, m_items is destroyed and virtual calls no longer
    // reach this class's overrides.
    Uninit();
}

CVDRAddInfo* CVehicleDriveRecordMgr::NewAddInfo(CVehicleToolBox* box) { return new CVDRAddInfo(box); }

IVehicleTour* CVehicleDriveRecordMgr::NewTour(CVehicleToolBox* box, ITourSample* sample)
{
    return new CVehicleDriveRecordTour(box, sample);
}

void CVehicleDriveRecordMgr::NotifyListener()
{
    if (m_pListener != nullptr) {
        m_pListener->OnAddTourInfoChanged();
    }
}

void CVehicleDriveRecordMgr::OnInit()
{
    static_cast<ICtrlProtocol&>(m_items).Init(m_pBox != nullptr ? m_pBox->GetCoreTools() : nullptr);
}

void CVehicleDriveRecordMgr::OnUninit() { static_cast<ICtrlProtocol&>(m_items).Uninit(); }

int CVehicleDriveRecordMgr::SetListener(IVehicleDriveRecordMgrListen* listener)
{
    SysLockMutex(m_hListenMutex);
    // Null is accepted and switches notification off, which is how ClearListener works.
    m_pListener = listener;
    SysUnlockMutex(m_hListenMutex);
    return 0;
}

int CVehicleDriveRecordMgr::ClearListener() { return SetListener(nullptr); }

int CVehicleDriveRecordMgr::GetMonitorItemById(int itemId, tagMonitorItem_t* out)
{
    return m_nInit != 0 ? m_items.GetMonitorItemById(itemId, out) : -1;
}

int CVehicleDriveRecordMgr::GetMonitorItemValueRange(int itemId, tagMonitorValue_t* min, tagMonitorValue_t* max)
{
    return m_nInit != 0 ? m_items.GetMonitorItemValueRange(itemId, min, max) : -1;
}

int CVehicleDriveRecordMgr::GetMonitorItemEnumTexts(int itemId, int* count, tagMonitorItemValue_t** texts)
{
    return m_nInit != 0 ? m_items.GetMonitorItemEnumTexts(itemId, count, texts) : -1;
}

int CVehicleDriveRecordMgr::SearchSamples(int begin, int end, int timeSpan, int* count, tagVDRSampleItem_t** samples)
{
    return Search(begin, end, timeSpan, count, samples, AddTourToVDRSample);
}

int CVehicleDriveRecordMgr::UnpackSearchSamples(const tagDataPack_t* pack, int* count, void** samples)
{
    if (pack == nullptr || count == nullptr || samples == nullptr) {
        return -4;
    }
    uint8_t* data = nullptr;
    int size = 0;
    const int unpacked = UnpackDataPack(pack, &data, &size);
    if (unpacked != 0) {
        return unpacked;
    }
    tagVDRSampleItem_t* items = nullptr;
    const int r = ReadVDRSamples(data, size, count, &items);
    // The unpacked buffer belongs to this method and is freed whether or not parsing succeeded;
    // *samples is written on success only.
    delete[] data;
    if (r == 0) {
        *samples = items;
    }
    return r;
}

} // namespace Obd2Core
