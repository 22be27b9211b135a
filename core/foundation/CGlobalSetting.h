#pragma once
// The one account-wide core setting, the keep days (how long dated records are
// kept), in the record file "setting.db" of the data folder (20 bytes: the
// 16-byte head, u32 keep days; host byte order; safe file with ".crc" and
// ".sto"). No lock: written from the online logic's thread, the keep days read
// from vehicle threads.

#include <atomic>
#include <cstdint>

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CGlobalSetting {
public:
    static constexpr int kDefaultKeepDays = 240;
    static constexpr int kMaxKeepDays = 360;
    // A non-forced save writes only when this many ms have passed.
    static constexpr uint32_t kSaveSpanMs = 60001;

    // Base info of "setting.db": one u32, the keep days. It is also the item
    // the record tool reads into and writes from.
    class CGSBDSBaseInfo {
    public:
        void Clear() { m_nKeepDays = 0; }
        int Size() const { return 4; }
        int Write(const char* base, uint8_t* buf);
        int Read(const char* base, const uint8_t* buf, int len);
        int ToItem(const char* base, CGSBDSBaseInfo& item) const;
        int FromItem(const char* base, const CGSBDSBaseInfo& item);

        uint32_t m_nKeepDays = 0;
    };

    // path: the data folder followed by "setting.db". Loads at once; a
    // missing, damaged or too new file (or one holding less than one day)
    // gives 240.
    explicit CGlobalSetting(const char* path);
    // Writes the file unconditionally.
    ~CGlobalSetting();
    CGlobalSetting(const CGlobalSetting&) = delete;
    CGlobalSetting& operator=(const CGlobalSetting&) = delete;

    int GetKeepDays() const { return m_nKeepDays.load(std::memory_order_relaxed); }
    // Values below 1 would make every owner prune all its dated records: -4,
    // nothing stored. Values above the 360 offered are stored as given. Then a
    // non-forced save; 0.
    int SetKeepDays(int days);
    int GetMaxKeepDays() const { return kMaxKeepDays; }
    // Stores 240 (non-forced save) and answers 240.
    int ResetKeepDays();
    // force 0 writes only when 60,001 ms or more passed since the last write.
    void Save(int force);

    const char* GetFilePath() const { return m_szPath; }

private:
    char m_szPath[SYS_MAX_PATH];
    uint32_t m_nLastSaveTick;
    std::atomic<int> m_nKeepDays;
};

} // namespace Obd2Core
