#pragma once
// A meter board: the unit framework's unit over CVIUnitInfo, with the meter
// objects built from the stored records. The meter records in the info and the
// meter objects in the list are two views of one list: every change of the
// list or of a meter is copied into the records (and the unit file) at once.

#include "core/dashboard/CVIMeter.h"
#include "core/dashboard/CVIUnitInfo.h"
#include "core/dashboard/IVIUnit.h"
#include "core/dashboard/TVIBDUnitBaseInfo.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComUnitHead.h"
#include "core/foundation/TBDSComUnitHeadWithPicAttr.h"
#include "core/foundation/TEntityContainer.h"
#include "core/foundation/TUnit.h"

namespace Obd2Core {

using VIUnitSyncHead = TBDSComUnitHead<CVIUnitInfo, 1u, 1u, 1u>;
using VIUnitFileHead = TBDSComUnitHeadWithPicAttr<CVIUnitInfo, 1u, 1u, 0u>;
using VIUnitSyncTool = TBDSComDataTool<VIUnitSyncHead, TVIBDUnitBaseInfo<1u>, CVIUnitInfo, 0>;
using VIUnitFileTool = TBDSComDataTool<VIUnitFileHead, TVIBDUnitBaseInfo<0u>, CVIUnitInfo, 1>;

class CVIUnit : public TUnit<IVIUnit, VIUnitSyncTool, VIUnitFileTool, CVIUnitInfo> {
public:
    CVIUnit(const char* kindFolder, CConfigCtrl* config);
    ~CVIUnit() override;

    int GetExtInfo(tagVIDashBoard_t* ext) override;
    int SetExtInfo(const tagVIDashBoard_t* ext) override;
    int GetMeterCount(int* count) override;
    int GetMeterByIdx(int idx, IVIMeter** meter) override;
    int GetMeterById(const _taguuid_t& uuid, IVIMeter** meter) override;
    int FindMeterIdx(const _taguuid_t& uuid, int* idx) override;
    int InsertMeter(int pos, IVIMeter* meter) override;
    int RemoveMeterByIdx(int idx) override;
    int RemoveMeterById(const _taguuid_t& uuid) override;
    int ExchangeMeterByIdx(int a, int b) override;
    int ExchangeMeterById(const _taguuid_t& a, const _taguuid_t& b) override;
    int ReplaceMeterByIdx(int from, int to) override;
    int ReplaceMeterById(const _taguuid_t& uuid, int to) override;

    void OnUnitInited() override;
    void OnUnitUpdated() override;
    // Called by the meter listener after a meter of the board changed.
    void OnMeterChanged(const _taguuid_t& meter);

private:
    class CVIMeterListen : public IUnitListen {
    public:
        explicit CVIMeterListen(CVIUnit* owner) : m_pOwner(owner) {}
        virtual ~CVIMeterListen() = default;
        void OnUnitChanged(const _taguuid_t& uuid) override { m_pOwner->OnMeterChanged(uuid); }

    private:
        CVIUnit* m_pOwner;
    };

    using MeterList = TEntityContainer<IVIMeter>;

    // Meters the board gives up keep no pointer to its listener.
    void ReleaseMeter(IVIMeter* meter);
    void ClearMeters();
    void RebuildMeters();
    // The records from the meter list; under the data mutex.
    void RewriteRecords();
    // RewriteRecords, mark the info updated; the caller reports after unlocking.
    void ListChanged();

    MeterList m_meters;
    CVIMeterListen* m_pMeterListen;
};

} // namespace Obd2Core
