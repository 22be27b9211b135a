#pragma once
// The file side of one unit: its folder (the kind folder followed by the local uuid's
// text), its file (the uuid's text and ".db"), the dirty and used flags, the deferred
// save and the unit's info.

#include <cstdint>
#include <cstring>

#include "core/foundation/UnitAttrEnum.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

template <class SyncTool, class FileTool, class Info>
class TUnitDataAccess {
public:
    // A non-forced save writes only when more than this has passed since the last write.
    static constexpr uint32_t SAVE_INTERVAL_MS = 30000;

    explicit TUnitDataAccess(const char* kindFolder)
    {
        std::memset(m_szFolder, 0, sizeof(m_szFolder));
        std::memset(m_szFilePath, 0, sizeof(m_szFilePath));
        std::memset(m_szKindFolder, 0, sizeof(m_szKindFolder));
        SysStrCpy(m_szKindFolder, sizeof(m_szKindFolder), kindFolder);
        SysStrCpy(m_szFolder, sizeof(m_szFolder), kindFolder);
    }
    TUnitDataAccess(const TUnitDataAccess&) = delete;
    TUnitDataAccess& operator=(const TUnitDataAccess&) = delete;

    virtual ~TUnitDataAccess()
    {
        if (m_iLoaded != 0 && m_iUsed == 0) {
            DeleteFolder();
        } else if (m_iLoaded != 0 && m_iDirty != 0) {
            Save(1);
        }
    }

    // Takes over the content of a sync buffer of len bytes. The buffer is read into a
    // temporary info first: a malformed buffer leaves the unit as it was and its error
    // is returned.
    virtual int UpdateUnit(const uint8_t* data, int len, UnitAttrEnum attr)
    {
        Info fresh;
        int result = SyncTool::Read(m_szFolder, data, len, fresh);
        if (result != 0) {
            return result;
        }
        const _taguuid_t local = *m_info.GetLocalUuid();
        m_info.Clear();
        fresh.CopyInfoTo(m_info);
        m_info.SetLocalUuid(local);
        m_info.SetAttr(attr);
        m_iDirty = 1;
        Save(0);
        return 0;
    }

    // Sets the folder and file paths from the local uuid and the uuid; -1 when they do
    // not fit.
    int SetPaths(const _taguuid_t& local, const _taguuid_t& uuid)
    {
        char folder[512];
        char file[512];
        std::memset(folder, 0, sizeof(folder));
        std::memset(file, 0, sizeof(file));
        SysMakeUuidPath(m_szKindFolder, "%s/", &local, folder);
        if (folder[0] == 0) {
            return -1;
        }
        SysMakeUuidPath(folder, "%s.db", &uuid, file);
        if (file[0] == 0) {
            return -1;
        }
        std::memcpy(m_szFolder, folder, sizeof(m_szFolder));
        std::memcpy(m_szFilePath, file, sizeof(m_szFilePath));
        return 0;
    }

    // Attribute 3 becomes 4; with bump the version grows by one; saved at once.
    void InfoUpdated(int bump)
    {
        if (m_info.GetAttr() == UNIT_ATTR_COPY) {
            m_info.SetAttr(UNIT_ATTR_COPY_MODIFIED);
        }
        if (bump != 0) {
            m_info.IncVersion();
        }
        m_iDirty = 1;
        Save(1);
    }

    // 10 when nothing is written (clean, not loaded, or not yet due); 0 written; -1
    // the write failed (the unit stays dirty and the next save tries again).
    int Save(int force)
    {
        if (m_iDirty == 0 || m_iLoaded == 0) {
            return 10;
        }
        const uint32_t now = SysGetTickCount();
        if (force == 0 && SysTickDiff(now, m_uiLastSaveTick) <= SAVE_INTERVAL_MS) {
            return 10;
        }
        if (FileTool::Write(m_szFolder, m_szFilePath, m_info, 1) != 0) {
            SysLog("unit: cannot write %s\n", m_szFilePath);
            return -1;
        }
        m_uiLastSaveTick = SysGetTickCount();
        m_iDirty = 0;
        return 0;
    }

    // Reads the unit file into the info; the local uuid is kept.
    int Load()
    {
        const _taguuid_t local = *m_info.GetLocalUuid();
        Info fresh;
        int result = FileTool::Read(m_szFolder, m_szFilePath, fresh, 1);
        if (result != 0) {
            return result;
        }
        m_info.Clear();
        fresh.CopyInfoTo(m_info);
        m_info.SetLocalUuid(local);
        return 0;
    }

    int IsShared() const
    {
        return (m_info.GetAttr() == UNIT_ATTR_OWN_SHARED || m_info.GetAttr() == UNIT_ATTR_COPY_SHARED) ? 1 : 0;
    }

    // 1 when the attribute changed, 0 when it already was so or cannot take it.
    int SetShared(int shared)
    {
        const uint32_t attr = m_info.GetAttr();
        uint32_t next = attr;
        if (shared != 0) {
            next = attr == UNIT_ATTR_OWN ? UNIT_ATTR_OWN_SHARED
                   : attr == UNIT_ATTR_COPY_MODIFIED ? UNIT_ATTR_COPY_SHARED
                                                      : attr;
        } else {
            next = attr == UNIT_ATTR_OWN_SHARED ? UNIT_ATTR_OWN
                   : attr == UNIT_ATTR_COPY_SHARED ? UNIT_ATTR_COPY_MODIFIED
                                                    : attr;
        }
        if (next == attr) {
            return 0;
        }
        m_info.SetAttr(next);
        return 1;
    }

    // Removes the unit folder with everything in it.
    void DeleteFolder()
    {
        if (std::strcmp(m_szFolder, m_szKindFolder) == 0) {
            return;  // no unit folder yet
        }
        SysDeleteDirTree(m_szFolder);
        SysDeleteDir(m_szFolder);
    }

    const char* GetFolder() const { return m_szFolder; }
    const char* GetKindFolder() const { return m_szKindFolder; }
    const char* GetFilePath() const { return m_szFilePath; }

    char m_szFolder[512];
    char m_szFilePath[512];
    int m_iLoaded = 0;
    int m_iDirty = 0;
    uint32_t m_uiLastSaveTick = 0;
    int m_iUsed = 0;
    Info m_info;

private:
    char m_szKindFolder[512];
};

} // namespace Obd2Core
