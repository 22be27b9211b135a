#pragma once
// The list of the user's vehicles: one CKestrovane per vehicle in the user's
// order, kept in "vehicle_ctrl.db" of the core's data folder, each vehicle
// with its folder "vehicle_<uuid>/" beside it. Opens the trouble-code text
// database for as long as the list is initialised.
//
// "vehicle_ctrl.db": 16-byte record head (version 1), then the base info:
// u32 0 (reserved), u32 count, u32 16 (offset of the first entry from the
// start of the base info), u32 16 (entry size), count uuids; host byte order;
// safe file with ".crc" and ".sto".
#include <cstdint>

#include "core/foundation/ICtrlProtocol.h"
#include "core/foundation/TObjectContainer.h"
#include "core/foundation/TStructContainer.h"
#include "core/link/CKestrovane.h"
#include "core/link/IVehicleCtrl.h"

namespace Obd2Core {

class CVehicleCtrl : public IVehicleCtrl, public ICtrlProtocol {
public:
    class CKestrovaneUuidCompare {
    public:
        static bool IsMatch(CKestrovane* item, const _taguuid_t& key);
    };
    typedef TStructContainer<_taguuid_t, _taguuid_t, CUuidCompare> CUuidList;

    // The uuid list as stored, and its record conversions.
    class CVehicleCtrlInfo {
    public:
        void Clear() { m_uuids.Clear(); }
        int Size() const { return 16 + 16 * m_uuids.GetCount(); }
        int Write(const char* base, uint8_t* buf);
        int Read(const char* base, const uint8_t* buf, int len);
        int ToItem(const char* base, CUuidList& item) const;
        int FromItem(const char* base, const CUuidList& item);
        CUuidList m_uuids;
    };

    // Drops the vehicle's unit attachments in the warning, diagnosis and
    // dashboard unit controllers (in that order) when a vehicle goes. Set by
    // whoever owns those controllers; without it nothing is dropped.
    typedef void (*PFNRemoveVehicleUnits)(CToolBox* tools, const _taguuid_t* vehicle);
    static void SetRemoveVehicleUnits(PFNRemoveVehicleUnits fn);

    CVehicleCtrl();
    virtual ~CVehicleCtrl();
    CVehicleCtrl(const CVehicleCtrl&) = delete;
    CVehicleCtrl& operator=(const CVehicleCtrl&) = delete;

    // IVehicleCtrl
    int GetCount(int* out) override;
    int GetByIndex(int index, IKestrovane** out) override;
    int GetByUuid(const _taguuid_t* uuid, IKestrovane** out) override;
    int Add(int position, IKestrovane** out) override;
    int Remove(const _taguuid_t* uuid) override;
    int SyncList(int count, const _taguuid_t* uuids) override;
    int Init(CToolBox* toolBox) override;
    int Uninit() override;
    int SaveSettings() override;
    int PauseAll() override;
    int ResumeAll() override;
    int SaveAll() override;

    // ICtrlProtocol (Init and Uninit above).
    int ForceSaveStaticInfo() override { return SaveSettings(); }
    int Pause() override { return PauseAll(); }
    int Resume() override { return ResumeAll(); }
    int ForceSaveToFileSys() override { return SaveAll(); }

    // 1 when the last Init found the list unreadable (damaged or refused):
    // no folder was swept, and the vehicle folders were taken back as the
    // list (in uuid order).
    int IsListDamaged() const { return m_nListDamaged; }

private:
    void GetListPath(char* out512) const;
    void WriteList();
    // Deletes the vehicle's manager, its unit attachments and its folder.
    void RemoveAt(int index);
    void SweepStrayFolders();
    // Vehicle folders ("vehicle_" and the uuid's text) of vehicles not in the
    // list, in uuid text order.
    void FindVehicleFolders(TStructContainer<_taguuid_t, _taguuid_t, CUuidCompare>* out);

    sysHandle m_hMutex;
    TObjectContainer<CKestrovane, _taguuid_t, CKestrovaneUuidCompare> m_vehicles;
    CToolBox* m_pToolBox;
    CVehicleCtrlInfo m_info;
    int32_t m_nListDamaged;
};

} // namespace Obd2Core
