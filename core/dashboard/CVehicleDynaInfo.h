#pragma once
// A vehicle's three running counters (total distance, the distance driven
// while measured, engine running time) with the version of the copy last
// synchronised with the cloud and a changed flag, kept in "vi/dyna_info.db"
// of the vehicle folder. Counter changes are written lazily: only when more
// than 100,000 ms passed since the last write, or on a forced save. No lock
// of its own: the VI manager serialises every call.
#include <cstdint>

namespace Obd2Core {

class CVehicleToolBox;

class CVehicleDynaInfo {
public:
    // The 20-byte record; also the file's base info.
    struct tagDynaInfo_t {
        int32_t nSyncVer;
        int32_t nTotalDist;  // metres
        int32_t nDriveDist;  // metres
        int32_t nDriveTime;  // seconds of engine running
        int32_t nChanged;
    };
    static_assert(sizeof(tagDynaInfo_t) == 20);

    class CDynaInfoBD {
    public:
        void Clear() { m_rec = tagDynaInfo_t{}; }
        int Size() const { return 20; }
        int Write(const char* base, uint8_t* buf);
        // Takes at most 20 bytes; fields the stored block does not cover stay 0.
        int Read(const char* base, const uint8_t* buf, int len);
        int ToItem(const char* base, tagDynaInfo_t& item) const;
        int FromItem(const char* base, const tagDynaInfo_t& item);
        tagDynaInfo_t m_rec{};
    };

    static constexpr uint32_t kSaveSpanMs = 100001;

    explicit CVehicleDynaInfo(CVehicleToolBox* toolBox);
    ~CVehicleDynaInfo();
    CVehicleDynaInfo(const CVehicleDynaInfo&) = delete;
    CVehicleDynaInfo& operator=(const CVehicleDynaInfo&) = delete;

    int Load();
    void Save(int force);
    int GetSyncVer() const { return m_rec.nSyncVer; }
    int GetTotalDist() const { return m_rec.nTotalDist; }
    int GetDriveDist() const { return m_rec.nDriveDist; }
    int GetDriveTime() const { return m_rec.nDriveTime; }
    int GetChanged() const { return m_rec.nChanged; }
    void SetTotalDist(int v) { Set(m_rec.nTotalDist, v); }
    void SetDriveDist(int v) { Set(m_rec.nDriveDist, v); }
    void SetDriveTime(int v) { Set(m_rec.nDriveTime, v); }
    void Sync(int total, int drive, int time, int syncVer);

    // "vi/dyna_info.db" under the vehicle folder.
    void GetFilePath(char* out512) const;

private:
    void Set(int32_t& field, int v);

    tagDynaInfo_t m_rec;
    CVehicleToolBox* m_pToolBox;
    uint32_t m_nLastSaveTick;
    int32_t m_nDirty;
};

} // namespace Obd2Core
