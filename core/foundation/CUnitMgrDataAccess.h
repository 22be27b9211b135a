#pragma once
// The unit list file "mgr.db" of one unit kind: which units the kind has (in the
// user's order), each vehicle's ordered list of the kind's units, and the state of
// the cloud synchronisation (modified flag, sync version of the last exchange).
// No lock: the controller calls it under its unit mutex.

#include <cstdint>

#include "core/foundation/TBDSComHead.h"
#include "core/foundation/TObjectContainer.h"
#include "core/foundation/TStructContainer.h"
#include "core/foundation/UnitMgrSyncInfo.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CUnitMgrDataAccess {
public:
    struct tagUnitRecord_t {
        _taguuid_t localUuid;  // names the unit's folder
        _taguuid_t unitUuid;
    };

    // Units in list order; a record matches a key equal to its unit or local uuid.
    class CUnitConatiner : public TStructContainer<tagUnitRecord_t, _taguuid_t, CUnitConatiner> {
    public:
        static bool IsMatch(const tagUnitRecord_t& item, const _taguuid_t& key);
    };

    // One vehicle's unit uuids in order.
    class CVehicleUnitContainer : public TStructContainer<_taguuid_t, _taguuid_t, CUuidCompare> {
    public:
        explicit CVehicleUnitContainer(const _taguuid_t& vehicle) : m_stVehicle(vehicle) {}
        const _taguuid_t& GetVehicle() const { return m_stVehicle; }

    private:
        _taguuid_t m_stVehicle;
    };

    // The vehicle lists, found by vehicle uuid.
    class CVehicleUnitsConatiner
        : public TObjectContainer<CVehicleUnitContainer, _taguuid_t, CVehicleUnitsConatiner> {
    public:
        static bool IsMatch(const CVehicleUnitContainer* item, const _taguuid_t& key);
    };

    // Head of "mgr.db" (152 bytes): the 16-byte versioned head, u32 modified flag,
    // u32 sync version, 128 reserved zero bytes. Host byte order.
    class CUnitMgrDataHead : public TBDSComHead<CUnitMgrDataAccess, 1u, 1u, 0u> {
    public:
        static constexpr int HEAD_SIZE = 152;
        void Reset() override;
        int GetHeadSize() override { return HEAD_SIZE; }
        int Write(const char* base, uint8_t* buf) override;
        int Read(const char* base, const uint8_t* buf, int len) override;
        int ToItem(const char* base, CUnitMgrDataAccess& item) override;
        int FromItem(const char* base, const CUnitMgrDataAccess& item) override;
        using TBDSComHead<CUnitMgrDataAccess, 1u, 1u, 0u>::Write;
        using TBDSComHead<CUnitMgrDataAccess, 1u, 1u, 0u>::Read;

        uint32_t m_uiModified = 0;
        uint32_t m_uiSyncVersion = 0;
    };

    // Body of "mgr.db": a section table (unit section offset and size, vehicle section
    // offset and size), the unit section (u32 n, n records of local and unit uuid) and
    // the vehicle section (u32 m, m lists of vehicle uuid, u32 k, k unit uuids).
    class CUnitMgrDataBaseInfo {
    public:
        CUnitMgrDataBaseInfo() = default;
        CUnitMgrDataBaseInfo(const CUnitMgrDataBaseInfo&) = delete;
        CUnitMgrDataBaseInfo& operator=(const CUnitMgrDataBaseInfo&) = delete;
        virtual ~CUnitMgrDataBaseInfo() { Clear(); }
        virtual void Clear();
        virtual int Size();
        virtual int Write(const char* base, uint8_t* buf);
        // Locates the sections by the table and checks every count against len; -1
        // for a malformed block.
        virtual int Read(const char* base, const uint8_t* buf, int len);
        virtual int ToItem(const char* base, CUnitMgrDataAccess& item);
        virtual int FromItem(const char* base, const CUnitMgrDataAccess& item);
        virtual int BuildCompileInfo();

    private:
        uint32_t m_uiUnitOffset = 0;
        uint32_t m_uiUnitSize = 0;
        uint32_t m_uiVehicleOffset = 0;
        uint32_t m_uiVehicleSize = 0;
        CUnitConatiner m_units;
        CVehicleUnitsConatiner m_vehicles;
    };

    explicit CUnitMgrDataAccess(const char* path);
    CUnitMgrDataAccess(const CUnitMgrDataAccess&) = delete;
    CUnitMgrDataAccess& operator=(const CUnitMgrDataAccess&) = delete;
    ~CUnitMgrDataAccess();

    // Result of reading the file at construction (0, -1 damaged and not restorable,
    // -9 missing, -20 written by a newer program).
    int GetReadResult() const { return m_iReadResult; }
    // 1 when the lists are those of the file: it was read, or neither it nor its
    // backup copy exists (a new kind folder). Only then may unlisted folders go.
    int IsListTrusted() const { return m_iListTrusted; }
    // 1 when the file is there but could not be read as a list of this program
    // (not for a list written by a newer one, which is left to it).
    int IsDamaged() const { return m_iListTrusted == 0 && m_iReadResult != -20 && m_iReadResult != -4 ? 1 : 0; }

    // Rebuilding a damaged list from the unit folders: RestoreUnit appends a
    // record without saving; SetRebuilt then saves the list (moving a folder in
    // the file's way aside) and lets later changes be saved. The rebuilt list is
    // not trusted in this run: nothing is swept or sent to the cloud because it
    // is missing from it. Read back whole at the next start, it is trusted.
    int RestoreUnit(const _taguuid_t& unit, const _taguuid_t& local);
    int SetRebuilt();
    // Appends a unit to a vehicle's list of a rebuilt list, without marking the
    // list modified or saving it; -1 on any other list.
    int RestoreVehicleUnit(const _taguuid_t& vehicle, const _taguuid_t& unit);
    int IsRebuilt() const { return m_iRebuilt; }

    int Save(int force);
    int ForceSave() { return Save(1); }
    int SetModified();
    int IsModified() const { return m_uiModified != 0 ? 1 : 0; }
    int GetSyncVersion() const { return m_iSyncVersion; }
    int GetChangeTick() const { return m_iChangeTick; }

    int IsHasUnit(const _taguuid_t& uuid) const;
    int FindUnitIdx(const _taguuid_t& uuid) const { return m_units.FindIdxByKey(uuid); }
    int GetUnitCount() const { return m_units.GetCount(); }
    _taguuid_t GetUnitUuidByIdx(int n) const;
    _taguuid_t GetUnitLocalUuidByIdx(int n) const;
    int InsertUnit(int index, const _taguuid_t& unit, const _taguuid_t& local);
    int RemoveUnitByIdx(int n);
    int RemoveUnit(const _taguuid_t& uuid);

    int GetUnitVehicleCount(const _taguuid_t& unit) const;
    // *vehicles: new[] array of *count vehicle uuids (null when none); caller frees.
    int GetUnitVehicles(const _taguuid_t& unit, int* count, _taguuid_t** vehicles) const;

    int GetVehicleCount() const { return m_vehicles.GetCount(); }
    const _taguuid_t* GetVehicleUuidByIdx(int n) const;
    int GetVehicleUnitCount(const _taguuid_t& vehicle) const;
    _taguuid_t GetVehicleUnitByIdx(const _taguuid_t& vehicle, int n) const;
    int GetVehicleUnitIdx(const _taguuid_t& vehicle, const _taguuid_t& unit) const;
    int IsVehicleHasUnit(const _taguuid_t& vehicle, const _taguuid_t& unit) const;
    int InsertVehicleUnit(const _taguuid_t& vehicle, const _taguuid_t& unit, int index);
    int RemoveVehicleUnit(const _taguuid_t& vehicle, const _taguuid_t& unit);
    int ExchangeVehicleUnit(const _taguuid_t& vehicle, int a, int b);
    int ReplaceVehicleUnit(const _taguuid_t& vehicle, int from, int to);
    int ClearVehicleUnits(const _taguuid_t& vehicle);
    int RemoveVehicle(const _taguuid_t& vehicle);

    // Export: -1 when not modified; else fills n, the unit uuids, m and the vehicle
    // lists (new[] arrays) and stamps the change tick, returned in *tick.
    int GetSyncData(tagUnitMgrSyncInfo_t* info, int* tick);
    // Clears the modified flag when nothing changed since the export of tick; stores
    // the version; saves.
    int EndSync(int tick, int syncVersion);
    // Import: -1 when version is below the stored one (nothing changes). Else both
    // lists are replaced; entry i gets localUuids[i]; an entry whose local uuid is zero
    // was not taken and is left out of the unit list and the vehicle lists.
    int SetSyncData(const tagUnitMgrSyncInfo_t* info, const _taguuid_t* localUuids, int syncVersion);

private:
    void Changed();
    void StampChangeTick();
    CVehicleUnitContainer* FindVehicle(const _taguuid_t& vehicle) const;
    CVehicleUnitContainer* FindOrAddVehicle(const _taguuid_t& vehicle);
    int ReadFile();
    int WriteFile();

    int m_iChangeTick = 0;
    uint32_t m_uiLastSaveTick = 0;
    int m_iDirty = 0;
    char m_szPath[512];
    uint32_t m_uiModified = 0;
    int m_iSyncVersion = 0;
    CUnitConatiner m_units;
    CVehicleUnitsConatiner m_vehicles;
    int m_iReadResult = 0;
    int m_iListTrusted = 0;
    int m_iRebuilt = 0;
};
static_assert(sizeof(CUnitMgrDataAccess::tagUnitRecord_t) == 32, "unit record is 32 bytes");

// Sync version of a kind's list in an account's core folder, without opening the
// controllers; 0 on any failure.
int PeekVIUnitsSyncVersion(const char* folder);
int PeekDiagUnitsSyncVersion(const char* folder);
int PeekWarnUnitsSyncVersion(const char* folder);

} // namespace Obd2Core
