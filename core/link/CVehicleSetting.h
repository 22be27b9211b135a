#pragma once
// A vehicle's three settings (fuel grade, engine displacement, fuel price) in
// "setting.db" of the vehicle folder: 16-byte record head (version 1) and the
// 12-byte base info, host byte order, safe file with ".crc" and ".sto".
// Callers hold the vehicle manager's mutex.
#include <cstdint>

#include "core/link/VSDAContentRequest.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CVehicleSetting {
public:
    // A non-forced save writes only when this many ms have passed.
    static constexpr uint32_t kSaveSpanMs = 30001;

    class CBaseInfo {
    public:
        void Clear();
        int Size() const { return 12; }
        int Write(const char* base, uint8_t* buf);
        int Read(const char* base, const uint8_t* buf, int len);
        int ToItem(const char* base, tagVehicleSetting_t& item) const;
        int FromItem(const char* base, const tagVehicleSetting_t& item);
        tagVehicleSetting_t m_setting;
    };

    static void GetDefaults(tagVehicleSetting_t* out);

    // path: the vehicle folder followed by "setting.db". Defaults, then the
    // file; a missing, damaged or refused file leaves the defaults.
    explicit CVehicleSetting(const char* path);
    // Writes the file.
    ~CVehicleSetting();
    CVehicleSetting(const CVehicleSetting&) = delete;
    CVehicleSetting& operator=(const CVehicleSetting&) = delete;

    // Stores a setting that differs (all 12 bytes), then a non-forced save.
    void Set(const tagVehicleSetting_t* setting);
    void Get(tagVehicleSetting_t* out) const;
    // Defaults stored and copied out, then a non-forced save.
    void Reset(tagVehicleSetting_t* out);
    void Save(int force);
    const char* GetFilePath() const { return m_szPath; }

private:
    char m_szPath[SYS_MAX_PATH];
    uint32_t m_nLastWriteTick;
    tagVehicleSetting_t m_setting;
};

} // namespace Obd2Core
