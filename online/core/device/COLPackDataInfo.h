#pragma once
// The installed data pack in memory: its version, the paths of its three named
// files (core configuration, default-user pack, vehicle-type catalogue) and
// six lists of extracted files in file order: lists 1 and 2 (files beside the
// configuration, not asked for by name), then the skin, meter-board, diagnosis
// and warning unit packs.
#include <cstdint>

#include "core/foundation/TStructContainer.h"
#include "online/core/device/OLFilePath.h"

class COLPackDataInfo {
public:
    enum ListKind {
        LIST_1 = 0,
        LIST_2 = 1,
        LIST_SKIN = 2,
        LIST_VIUNIT = 3,
        LIST_DIAG = 4,
        LIST_WARN = 5,
        LIST_COUNT = 6,
    };

    COLPackDataInfo();

    void Clear();

    uint32_t GetVersion() const { return m_uiVersion; }
    void SetVersion(uint32_t version) { m_uiVersion = version; }

    // Paths of 512 bytes at most; a longer one is refused with -4.
    int SetConfigFile(const char* path);
    int SetDefUserFile(const char* path);
    int SetVehicleTypeFile(const char* path);
    int AddListFile(int list, const char* path);

    const char* GetConfigFile() const { return m_szConfigFile; }
    const char* GetDefUserFile() const { return m_szDefUserFile; }
    const char* GetVehicleTypeFile() const { return m_szVehicleTypeFile; }
    int GetListCount(int list) const;
    // The path at index of a list, or null outside 0..count-1.
    const char* GetListFileAt(int list, int index) const;

    // Entries whose target could not be created or written while the pack was
    // read (their bytes were skipped).
    int GetUnwrittenCount() const { return m_nUnwritten; }
    void SetUnwrittenCount(int count) { m_nUnwritten = count; }

    // Reads a pack file (plain, no safe-file check) and extracts its entries
    // below base: an entry whose target exists is skipped, a missing one is
    // written. 0; -4 bad argument; -9 the file cannot be opened; -20 a head of
    // version 2 or more, or a truncated or inconsistent pack (a count, size or
    // name that does not fit the file); -1 an entry could not be written.
    // Entries before a fault stay extracted; the record is filled on 0 and -1.
    int ReadFile(const char* base, const char* path);

private:
    static int SetPath(char* dst, const char* path);

    uint32_t m_uiVersion;
    char m_szConfigFile[512];
    char m_szDefUserFile[512];
    char m_szVehicleTypeFile[512];
    Obd2Core::TStructNoKeyContainer<tagOLFilePath_t> m_lists[LIST_COUNT];
    int m_nUnwritten;
};
