#pragma once
// A vehicle's drive-record manager: the stored tours as drive-record tours,
// the accumulated drive totals in "drive_record/mgr.db", the running tour's
// restartable totals, the drive-record items and the per-period drive
// statistics. Records nothing itself: it folds in the tour the sample
// manager records.
#include "core/samples/CDriveRecordCtrl.h"
#include "core/samples/CVehicleTourTotalsMgr.h"
#include "core/samples/IVehicleDriveRecordMgr.h"

namespace Obd2Core {

class CVehicleDriveRecordMgr final : public CVehicleTourTotalsMgr, public IVehicleDriveRecordMgr {
public:
    CVehicleDriveRecordMgr() = default;
    ~CVehicleDriveRecordMgr() override;

    int SetListener(IVehicleDriveRecordMgrListen* listener) override;
    int ClearListener() override;
    int GetMonitorItemById(int itemId, tagMonitorItem_t* out) override;
    int GetMonitorItemValueRange(int itemId, tagMonitorValue_t* min, tagMonitorValue_t* max) override;
    int GetMonitorItemEnumTexts(int itemId, int* count, tagMonitorItemValue_t** texts) override;
    int GetAddTourInfo(tagVDRTourInfo_t* out) override { return GetAddTotals(out); }
    int GetCurTourInfo(tagVDRTourInfo_t* out) override { return GetCurTotals(out); }
    int ClearAddTourInfo() override { return ClearAddTotals(); }
    int ClearCurTourInfo() override { return ClearCurTotals(); }
    int SearchSamples(int begin, int end, int timeSpan, int* count, tagVDRSampleItem_t** samples) override;
    int UnpackSearchSamples(const tagDataPack_t* pack, int* count, void** samples) override;

private:
    CVDRAddInfo* NewAddInfo(CVehicleToolBox* box) override;
    IVehicleTour* NewTour(CVehicleToolBox* box, ITourSample* sample) override;
    void NotifyListener() override;
    void OnInit() override;
    void OnUninit() override;

    IVehicleDriveRecordMgrListen* m_pListener = nullptr;
    // The item descriptions, read through the vehicle's core tools.
    CDriveRecordCtrl m_items;
};

} // namespace Obd2Core
