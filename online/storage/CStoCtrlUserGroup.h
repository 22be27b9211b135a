#pragma once
// One vehicle's service-provider group: the group record with its logo and
// staff pictures in "user/vehicle_group_<id>/", and the last bulletin search
// with its pictures in "bulletins/" below it. Files are read on first use;
// the record and the bulletins leave memory after 120,000 ms unused (Tick).
// Destruction frees the memory and writes nothing.
//
// Files are read within bounds: a head, table offset, record size or count
// that does not fit the file, or hotline / member records shorter than 128 /
// 1856 bytes, refuse the file (-20) and leave the record empty. Picture paths
// are rebuilt from the picture names, never taken from the file; a picture
// name that is empty in GBK or would leave its folder counts as absent.
#include <cstdint>
#include <vector>

#include "core/foundation/TStructContainer.h"
#include "online/core/net/OLCBNRecords.h"
#include "online/storage/IStoCtrl.h"
#include "systemlib/system/systemapi.h"

class CStoCtrlUserGroup final : public IStoCtrl {
public:
    static constexpr uint32_t kIdleMs = 120000;
    static constexpr uint32_t kHotlineSize = 128;
    static constexpr uint32_t kMemberSize = 1856;
    static constexpr uint32_t kFixedSize = 1060;

    struct tagSearchBulletinParam_t {
        int32_t beginTime;
        int32_t endTime;
    };
    struct tagSearchBulletinItem_t {
        tagOLCBNSPBulletin_t bulletin;  // its picture names owned by the item
        char** paths;                   // one per picture; null = not downloaded
        static bool IsMatch(const tagSearchBulletinItem_t&, const int&) { return false; }
    };
    using BulletinList = Obd2Core::TStructContainer<tagSearchBulletinItem_t, int, tagSearchBulletinItem_t>;

    class CGroupInfo {
    public:
        tagOLCBNSPGroup_t group;       // owns its hotline and member arrays
        char logoPath[512];
        char (*memberPaths)[512];      // one per member
        _taguuid_t vehicle;
    };

    struct tagBulletins_t {
        tagSearchBulletinParam_t param;
        int32_t updateTime;
        BulletinList items;
    };

    CStoCtrlUserGroup(const char* userPath, const _taguuid_t* vehicle, uint32_t groupId);
    ~CStoCtrlUserGroup();
    CStoCtrlUserGroup(const CStoCtrlUserGroup&) = delete;
    CStoCtrlUserGroup& operator=(const CStoCtrlUserGroup&) = delete;

    static bool IsMatch(CStoCtrlUserGroup* const& item, const _taguuid_t& key)
    {
        return SysMemCmp(&item->m_vehicle, &key, sizeof(key)) == 0;
    }

    void Tick() override;
    void Pause() override {}
    void Resume() override {}

    // Base-information codecs of "mgr.db" and "bulletins/bulletins.db". Paths are
    // written as held; a decode leaves every path empty (the caller rebuilds
    // them). Decode: 0, or -20 with the output empty.
    static void EncodeGroup(const CGroupInfo& info, std::vector<uint8_t>& out);
    static int DecodeGroup(const uint8_t* buf, size_t len, CGroupInfo& info);
    static void EncodeBulletins(const tagBulletins_t& b, std::vector<uint8_t>& out);
    static int DecodeBulletins(const uint8_t* buf, size_t len, tagBulletins_t& b, std::vector<bool>* hadPath);
    static void FreeGroup(CGroupInfo& info);
    static void FreeBulletins(tagBulletins_t& b);

    const tagOLCBNSPGroup_t* GetGroup();
    void SetGroup(const tagOLCBNSPGroup_t* group);
    int HasGroupPic(const char16_t* name);
    int SetGroupPic(const char* path);
    const char* GetGroupPic();
    int HasGroupPicFile();
    int HasMemberPic(int member, const char16_t* name);
    int SetMemberPic(int member, const char* path);
    const char* GetMemberPic(int member);
    int HasMemberPicFile(int member);
    void SetBulletinSearchRet(int beginTime, int endTime, int updateTime, int count,
                              const tagOLCBNSPBulletin_t* bulletins, const char* const* const* picPaths);
    int HasBulletinSearchRet();
    int GetBulletinSearchBeginTime();
    int GetBulletinSearchEndTime();
    int GetBulletinSearchUpdateTime();
    int GetBulletinCnt();
    const tagOLCBNSPBulletin_t* GetBulletinAt(int index);
    int HasBulletinPic(int bulletin, int picture);
    const char* GetBulletinPic(int bulletin, int picture);

    const _taguuid_t& GetVehicle() const { return m_vehicle; }
    // The vehicle's group id as the own data had it when this object was made.
    uint32_t GetGroupId() const { return m_nGroupId; }
    int IsGroupLoaded();
    int IsBulletinsLoaded();

private:
    void LoadGroup();
    void LoadBulletins();
    int SaveGroup();
    int PicPath(const char16_t* name, char* out512);
    const char* PicAt(int bulletin, int picture);

    sysHandle m_hMutex;
    _taguuid_t m_vehicle;
    uint32_t m_nGroupId;
    bool m_bBulletins = false;
    uint32_t m_nBulletinUse = 0;
    tagBulletins_t m_bulletins;
    bool m_bGroup = false;
    uint32_t m_nGroupUse = 0;
    CGroupInfo m_info;
    char m_szUserPath[512];
};
