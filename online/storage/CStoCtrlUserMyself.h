#pragma once
// The open account's own data in "user/mgr.db": remembered password, user
// information, portrait, score status, selected vehicle, change flags and the
// vehicles with their pictures and service-provider group ids. Read once when
// made, answered from memory, written whole after changes: at once (forced) or
// at most every 240,001 ms (deferred); a deferred change waits for the next
// save of either kind, Pause, EnterBGRun or destruction.
//
// A save that fails keeps the change marked and is tried again by the next
// save. The password never reaches the file in clear: the field holds its
// protected form (OLStoPassword.h) bound to this account folder.
#include <cstdint>
#include <vector>

#include "core/foundation/TStructContainer.h"
#include "online/core/net/OLCBNRecords.h"
#include "online/storage/IStoCtrl.h"
#include "systemlib/system/systemapi.h"

class CKeyStore;

class CStoCtrlUserMyself final : public IStoCtrl {
public:
    static constexpr uint32_t kSaveDelayMs = 240001;

    class CInfo {
    public:
        // The 1168-byte account block, also its image in the file.
        struct tagAccountBlock_t {
            char16_t account[64];          // never filled by this store
            char16_t password[32];
            tagOLCBNUserInfo_t userInfo;
            char portraitPath[512];
            int32_t encourage[4];          // level, score, drive distance, drive time
            _taguuid_t selectedVehicle;
            int32_t dataVersion;
            int32_t userInfoModified;
            int32_t vehicleInfoModified;
            int32_t reserved;
        };
        struct tagVehicleInfo_t {
            tagOLCBNVehicleInfo_t vehicle;
            uint32_t groupId;
            char picPath[512];
            int32_t picModified;
            static bool IsMatch(const tagVehicleInfo_t& item, const _taguuid_t& key)
            {
                return SysMemCmp(&item, &key, sizeof(_taguuid_t)) == 0;
            }
        };
        using VehicleList = Obd2Core::TStructContainer<tagVehicleInfo_t, _taguuid_t, tagVehicleInfo_t>;

        tagAccountBlock_t block;
        VehicleList vehicles;
    };

    static constexpr int kBlockSize = 1168;
    static constexpr int kVehicleSize = 1016;

    // userPath: the account folder ("…/logic_sto/<account>/"); keyStore may be null.
    CStoCtrlUserMyself(const char* userPath, CKeyStore* keyStore);
    ~CStoCtrlUserMyself();
    CStoCtrlUserMyself(const CStoCtrlUserMyself&) = delete;
    CStoCtrlUserMyself& operator=(const CStoCtrlUserMyself&) = delete;

    void Tick() override {}
    void Pause() override { Save(1); }
    void Resume() override {}

    // Encodes / decodes the base information of "user/mgr.db" (without the
    // password protection). Decode: 0, or -20 for a block that is too short or
    // whose count promises more vehicles than it holds (info stays empty).
    static void Encode(const CInfo& info, std::vector<uint8_t>& out);
    static int Decode(const uint8_t* buf, size_t len, CInfo& info);

    // Writes now when something is pending. 0 written or nothing pending; -1 failed.
    int ForceSave() { return Save(1); }
    int IsModified();

    void SetPassword(const char16_t* password);
    const char16_t* GetPassword();
    void SetUserInfo(const tagOLCBNUserInfo_t* info);
    const tagOLCBNUserInfo_t* GetUserInfo();
    int SetPortraitFile(const char* path);
    const char* GetPortraitFile();
    void SetVehicles(int count, const tagOLCBNVehicleInfo_t* vehicles);
    int GetVehicleCnt();
    // 1 when "user/mgr.db" is there but neither it nor its backup can be
    // read: the empty vehicle list is no account of the vehicles, and nothing
    // is saved until SetVehicles gives the whole list again.
    int IsDamaged();
    const CInfo::tagVehicleInfo_t* GetVehicleAt(int index);
    const CInfo::tagVehicleInfo_t* GetVehicleById(const _taguuid_t* id);
    void UpdateVehicleAt(int index, const tagOLCBNVehicleInfo_t* vehicle);
    void UpdateVehicleById(const _taguuid_t* id, const tagOLCBNVehicleInfo_t* vehicle);
    void AddVehicle(const tagOLCBNVehicleInfo_t* vehicle);
    void RemoveVehicleById(const _taguuid_t* id);
    void RemoveVehicleAt(int index);
    // Copies size bytes at offset into the vehicle's record (a part of the cloud
    // record); deferred for the dynamic part, forced otherwise.
    void SetVehiclePartById(const _taguuid_t* id, int offset, const void* part, int size);
    void SetVehiclePartAt(int index, int offset, const void* part, int size);
    int SetVehiclePicById(const _taguuid_t* id, const char* path);
    int SetVehiclePicAt(int index, const char* path);
    void SetEncourageStatus(const int32_t* status);
    const int32_t* GetEncourageStatus();
    void SetSelectedVehicle(const _taguuid_t* id);
    const _taguuid_t* GetSelectedVehicle();
    int HasSelectedVehicle();
    void SetUserDataVersion(int version);
    int GetUserDataVersion();
    void SetUserInfoModified(int flag);
    int GetUserInfoModified();
    void SetVehiclePicModifiedById(const _taguuid_t* id, int flag);
    int GetVehiclePicModifiedById(const _taguuid_t* id);
    void SetVehicleInfoModified(int flag);
    int GetVehicleInfoModified();
    uint32_t GetVehicleGroupId(const _taguuid_t* id);
    void SetVehicleGroupId(const _taguuid_t* id, uint32_t groupId);

private:
    int Save(int force);
    void Load();
    void Changed(int force);
    int IndexOf(const _taguuid_t* id);
    void SetPicAt(int index, const char* path, int* result);

    sysHandle m_hMutex;
    int m_nModified = 0;
    int m_nDamaged = 0;           // the file is there but unreadable: never saved over
    bool m_bSaved = false;        // a save has happened (the tick below is valid)
    uint32_t m_nLastSave = 0;
    CInfo m_info;
    char m_szUserPath[512];
    char m_szFile[512];
    CKeyStore* m_pKeyStore;
    char16_t m_szBind[64];        // associated data of the password: this account folder
    char m_szSecret[96];
};
