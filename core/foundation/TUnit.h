/*
 * Keeps one unit's info record and its folder on disk together behind a reference-counted object.
 * An object starts uninitialised, and one of InitSyncUnit, InitLocalUnit, InitUnit or
 * InitOtherUnit fills the record from sync bytes, the unit's own file, nothing, or another unit.
 * Later edits change the record under the data mutex, mark or save it through the data access, and
 * tell the listener once that mutex is released. The dirty and used flags in the data access carry
 * state between the calls: a unit can live in memory as temporary until UseUnit writes it out.
 */
#pragma once
// One unit object of a kind. IKind is the kind's interface (derived from IUnitBase),
// SyncTool the record tool of its sync form (unit head, byte order 1, no safe mode),
// FileTool the tool of its file (unit head with attribute and picture, byte order 0,
// safe mode), Info its info class (derived from CUnitComInfo, with CopyInfoTo).

#include <atomic>
#include <cstdint>
#include <cstring>

#include "core/foundation/IUnitBase.h"
#include "core/foundation/IUnitListen.h"
#include "core/foundation/IUnitProtocol.h"
#include "core/foundation/TUnitDataAccess.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

// A forward declaration is enough because the pointer is only stored and handed to derived kinds,
// never dereferenced here.
class CConfigCtrl;

template <class IKind, class SyncTool, class FileTool, class Info>
class TUnit : public IKind, public IUnitProtocol {
public:
    using DataAccess = TUnitDataAccess<SyncTool, FileTool, Info>;

    // The new object already counts one reference, which belongs to its creator. It has no
    // identity or content until an Init method succeeds.
    TUnit(const char* kindFolder, CConfigCtrl* config)
        : m_hDataMutex(SysCreateMutex()), m_hListenMutex(SysCreateMutex()), m_pConfig(config),
          m_dataAccess(kindFolder)
    {
    }
    TUnit(const TUnit&) = delete;
    TUnit& operator=(const TUnit&) = delete;

    // Members are destroyed after this body, so m_dataAccess goes away when both mutexes are
    // already closed; its cleanup cannot rely on them.
    virtual ~TUnit()
    {
        SysCloseMutex(m_hListenMutex);
        SysCloseMutex(m_hDataMutex);
    }

    // ----- IEntity
    int Release() override
    {
        // The result of the atomic decrement is kept in a local for two reasons: exactly one
        // thread sees it reach 0, and the member no longer exists once the object has deleted
        // itself. The object must therefore come from new.
        const int count = --m_iRefCount;
        if (count == 0) {
            delete this;
        }
        return count;
    }
    int AddRef() override { return ++m_iRefCount; }
    int GetRefCount() override { return m_iRefCount; }
    int GetUuid(_taguuid_t* uuid) override
    {
        if (m_iInited == 0 || uuid == nullptr) {
            return -1;
        }
        *uuid = *Data().GetUuid();
        return 0;
    }

    // ----- IUnitBase
    int GetParentUuid(_taguuid_t* uuid) override
    {
        if (m_iInited == 0 || uuid == nullptr) {
            return -1;
        }
        *uuid = *Data().GetParentUuid();
        return 0;
    }
    int GetVersion(uint32_t* version) override { return GetU32(version, &Info::GetVersion); }
    int GetParentVersion(uint32_t* version) override { return GetU32(version, &Info::GetParentVersion); }
    int GetAttr(uint32_t* attr) override { return GetU32(attr, &Info::GetAttr); }
    int GetKind(int* kind) override
    {
        if (kind == nullptr) {
            return -1;
        }
        *kind = Data().GetKind();
        return 0;
    }
    // Passes bump 0 where the other setters pass 1, because the value being written is the version
    // itself.
    int SetVersion(uint32_t version) override { return SetU32(version, &Info::GetVersion, &Info::SetVersion, 0); }
    int GetVehicleType(uint32_t* type) override { return GetU32(type, &Info::GetVehicleType); }
    int SetVehicleType(uint32_t type) override
    {
        return SetU32(type, &Info::GetVehicleType, &Info::SetVehicleType, 1);
    }
    int IsShared(int* shared) override
    {
        if (m_iInited == 0 || shared == nullptr) {
            return -1;
        }
        *shared = m_dataAccess.IsShared();
        return 0;
    }
    // When the data access answers 0 the call ends with 9, and version, file and listener are left
    // alone. Otherwise this edit does the version step and the save itself instead of going
    // through InfoUpdated. The inner block ends the lock before the listener is told.
    int SetShared(int shared) override
    {
        if (m_iInited == 0) {
            return -1;
        }
        {
            CSysAutoLock lock(m_hDataMutex);
            if (m_dataAccess.SetShared(shared) == 0) {
                return 9;
            }
            Data().IncVersion();
            m_dataAccess.m_iDirty = 1;
            m_dataAccess.Save(0);
        }
        OnUnitChanged();
        return 0;
    }
    int GetTitle(char16_t title[64]) override
    {
        if (m_iInited == 0 || title == nullptr) {
            return -1;
        }
        Data().GetTitle(title);
        return 0;
    }
    int SetTitle(const char16_t* title) override
    {
        return SetText(title, CUnitComInfo::TITLE_LEN, &Info::Title, &Info::SetTitle);
    }
    int GetDesc(char16_t desc[512]) override
    {
        if (m_iInited == 0 || desc == nullptr) {
            return -1;
        }
        Data().GetDesc(desc);
        return 0;
    }
    int SetDesc(const char16_t* desc) override
    {
        return SetText(desc, CUnitComInfo::DESC_LEN, &Info::Desc, &Info::SetDesc);
    }

    // The picture is copied into the unit folder under its name before anything else
    // changes; the old picture file goes only after the copy succeeded. A name that is
    // not a plain file name is refused with -4, a failed copy with -1.
    int SetSamplePic(const char16_t* picName, const char* srcPath) override
    {
        if (m_iInited == 0) {
            return -1;
        }
        {
            CSysAutoLock lock(m_hDataMutex);
            char oldPath[512];
            // Read before the record changes, because the old path is needed at the end to delete
            // the replaced file.
            Data().GetSamplePicFilePath(oldPath);
            char newPath[512];
            // Stays empty when no source path is given. The call then removes the picture: the old
            // file is deleted and an empty path is stored.
            std::memset(newPath, 0, sizeof(newPath));
            if (srcPath != nullptr && srcPath[0] != 0) {
                char name[256];
                std::memset(name, 0, sizeof(name));
                // A picture name becomes a file name only whole: a character
                // the conversion would drop could make it another picture's.
                if (picName == nullptr || SysWcToMbExact(name, picName, sizeof(name)) != 0 ||
                    !IsPlainFileName(name)) {
                    return -4;
                }
                // The sum must leave room for the terminating zero. A folder of 300 characters
                // with a name of 211 gives 511 and fits the 512 bytes; a name of 212 gives 512 and
                // is refused.
                const size_t folderLen = std::strlen(m_dataAccess.GetFolder());
                if (folderLen + std::strlen(name) >= sizeof(newPath)) {
                    return -4;
                }
                SysSprintf(newPath, "%s%s", m_dataAccess.GetFolder(), name);
                // A source that already lies at the target path is not copied onto itself; it
                // counts as copied.
                if (std::strcmp(srcPath, newPath) != 0 && SysCopyFile(srcPath, newPath) != 0) {
                    return -1;
                }
            }
            // With an unchanged file name the copy has overwritten the old file, so both paths are
            // equal and deleting would remove the new picture.
            if (oldPath[0] != 0 && std::strcmp(oldPath, newPath) != 0) {
                SysDeleteFile(oldPath);
            }
            Data().SetSamplePicFilePath(newPath);
            Data().SetSamplePicName(picName);
            m_dataAccess.InfoUpdated(1);
        }
        OnUnitChanged();
        return 0;
    }
    int GetSamplePicName(char16_t name[128]) override
    {
        if (m_iInited == 0 || name == nullptr) {
            return -1;
        }
        CSysAutoLock lock(m_hDataMutex);
        Data().GetSamplePicName(name);
        return 0;
    }
    int GetSamplePicFilePath(char path[512]) override
    {
        if (m_iInited == 0 || path == nullptr) {
            return -1;
        }
        CSysAutoLock lock(m_hDataMutex);
        Data().GetSamplePicFilePath(path);
        return 0;
    }
    int Save() override
    {
        CSysAutoLock lock(m_hDataMutex);
        m_dataAccess.Save(1);
        return 1;
    }

    // ----- IUnitProtocol
    int InitSyncUnit(const uint8_t* data, int len, UnitAttrEnum attr) override
    {
        // Taken before the m_iInited test, so of two threads initialising the same object only one
        // gets past it.
        CSysAutoLock lock(m_hDataMutex);
        if (m_iInited != 0) {
            return -1;
        }
        // The local id is generated here, while the unit's uuid is known only after the bytes are
        // read. SetPaths therefore runs twice: first to give the read a folder, then with the uuid
        // that was read.
        _taguuid_t local;
        SysUuidGenerate(&local);
        // The base folder of the read is the new unit folder.
        _taguuid_t none;
        std::memset(&none, 0, sizeof(none));
        if (m_dataAccess.SetPaths(local, none) != 0) {
            return -1;
        }
        // Reading into a separate record leaves the unit's own record untouched when the data is
        // bad; only the paths have to be put back.
        Info fresh;
        int result = SyncTool::Read(m_dataAccess.GetFolder(), data, len, fresh);
        if (result != 0) {
            ResetPaths();
            return result;
        }
        Data().Clear();
        fresh.CopyInfoTo(Data());
        // Set after CopyInfoTo, so the generated id and the caller's attribute replace whatever
        // the copy brought along.
        Data().SetLocalUuid(local);
        Data().SetAttr(attr);
        m_dataAccess.SetPaths(local, *Data().GetUuid());
        m_dataAccess.m_iLoaded = 1;
        m_dataAccess.m_uiLastSaveTick = SysGetTickCount();
        // The content is in no file yet: a temporary unit is written when UseUnit makes
        // it permanent.
        m_dataAccess.m_iDirty = 1;
        // Any attribute other than UNIT_ATTR_NONE makes the unit permanent at once: it is marked
        // used and saved here, and a later UseUnit finds nothing to do.
        if (attr != UNIT_ATTR_NONE) {
            m_dataAccess.m_iUsed = 1;
            m_dataAccess.Save(1);
        }
        m_iInited = 1;
        OnUnitInited();
        return 0;
    }

    int InitLocalUnit(const _taguuid_t& localUuid, const _taguuid_t& uuid) override
    {
        CSysAutoLock lock(m_hDataMutex);
        if (m_iInited != 0) {
            return -1;
        }
        if (m_dataAccess.SetPaths(localUuid, uuid) != 0) {
            return -1;
        }
        Data().SetLocalUuid(localUuid);
        // On failure the code from Load is passed on and m_iInited stays 0, so the methods that
        // test it keep refusing.
        int result = m_dataAccess.Load();
        if (result != 0) {
            return result;
        }
        m_dataAccess.m_iLoaded = 1;
        // The record was just read from its file, so there is nothing to write.
        m_dataAccess.m_iDirty = 0;
        m_dataAccess.m_uiLastSaveTick = SysGetTickCount();
        m_dataAccess.m_iUsed = 1;
        m_iInited = 1;
        OnUnitInited();
        return 0;
    }

    int InitUnit() override
    {
        CSysAutoLock lock(m_hDataMutex);
        if (m_iInited != 0) {
            return -1;
        }
        _taguuid_t uuid;
        _taguuid_t local;
        SysUuidGenerate(&uuid);
        SysUuidGenerate(&local);
        if (m_dataAccess.SetPaths(local, uuid) != 0) {
            return -1;
        }
        // A new unit gets both ids fresh, starts at version 1 and has no parent set here.
        Data().SetUuid(uuid);
        Data().SetLocalUuid(local);
        Data().SetVersion(1);
        Data().SetAttr(UNIT_ATTR_OWN);
        m_dataAccess.m_iLoaded = 1;
        m_dataAccess.m_iDirty = 1;
        m_dataAccess.m_uiLastSaveTick = SysGetTickCount();
        // Dirty but not used: the unit exists only in memory until the first UseUnit saves it.
        m_dataAccess.m_iUsed = 0;
        m_iInited = 1;
        OnUnitInited();
        return 0;
    }

    int InitOtherUnit(IUnitProtocol* source) override
    {
        // The cast succeeds only for a unit of the same template instance. A null source or a unit
        // of another kind gives null and ends in -1.
        TUnit* src = dynamic_cast<TUnit*>(source);
        if (m_iInited != 0 || src == nullptr || src == this || src->m_iInited == 0) {
            return -1;
        }
        _taguuid_t uuid;
        _taguuid_t local;
        SysUuidGenerate(&uuid);
        SysUuidGenerate(&local);
        if (m_dataAccess.SetPaths(local, uuid) != 0) {
            return -1;
        }
        // The picture path is taken out under the source's mutex, but the file is copied later, so
        // the source is not blocked during the file work.
        char srcPic[512];
        {
            CSysAutoLock srcLock(src->m_hDataMutex);
            Data().Clear();
            src->Data().CopyInfoTo(Data());
            src->Data().GetSamplePicFilePath(srcPic);
        }
        // The source becomes the parent. Copying a unit at version 7 gives a unit with parent
        // version 7 and its own version 1. These fields are set after CopyInfoTo, which brought
        // the source's values.
        Data().SetParentUuid(*src->Data().GetUuid());
        Data().SetParentVersion(src->Data().GetVersion());
        Data().SetUuid(uuid);
        Data().SetLocalUuid(local);
        Data().SetVersion(1);
        Data().SetAttr(UNIT_ATTR_COPY);
        TakePicture(srcPic);
        m_dataAccess.m_iLoaded = 1;
        m_dataAccess.m_iDirty = 1;
        // The copy counts as made only when its file has been written and also read back.
        if (m_dataAccess.Save(1) != 0 || m_dataAccess.Load() != 0) {
            m_dataAccess.m_iUsed = 0;  // the destructor removes the half-made folder
            return -1;
        }
        m_dataAccess.m_iDirty = 0;
        m_dataAccess.m_uiLastSaveTick = SysGetTickCount();
        m_dataAccess.m_iUsed = 1;
        m_iInited = 1;
        OnUnitInited();
        return 0;
    }

    int UpdateUnit(IUnitProtocol* source) override
    {
        TUnit* src = dynamic_cast<TUnit*>(source);
        if (m_iInited == 0 || src == nullptr || src == this || src->m_iInited == 0) {
            return -1;
        }
        {
            CSysAutoLock lock(m_hDataMutex);
            // Both ids are saved before Clear and put back after the copy: the unit takes over the
            // source's content but keeps its own identity and folder.
            const _taguuid_t local = *Data().GetLocalUuid();
            const _taguuid_t uuid = *Data().GetUuid();
            char srcPic[512];
            char ownPic[512];
            // Has to be read before Clear, which drops the only record of the old picture file.
            Data().GetSamplePicFilePath(ownPic);
            {
                CSysAutoLock srcLock(src->m_hDataMutex);
                Data().Clear();
                src->Data().CopyInfoTo(Data());
                src->Data().GetSamplePicFilePath(srcPic);
            }
            Data().SetLocalUuid(local);
            Data().SetUuid(uuid);
            Data().SetParentUuid(*src->Data().GetUuid());
            Data().SetParentVersion(src->Data().GetVersion());
            Data().SetVersion(1);
            Data().SetAttr(UNIT_ATTR_COPY);
            TakePicture(srcPic);
            char newPic[512];
            Data().GetSamplePicFilePath(newPic);
            // If the unit had a.jpg and the source brings b.jpg, a.jpg is deleted. If both are
            // called a.jpg, TakePicture has already overwritten the file and it must stay.
            if (ownPic[0] != 0 && std::strcmp(ownPic, newPic) != 0) {
                SysDeleteFile(ownPic);
            }
            m_dataAccess.m_iDirty = 1;
            m_dataAccess.Save(1);
            m_dataAccess.Load();
            // Runs after Load, so derived state is built from the record as it was read back, and
            // before the listener hears of the change.
            OnUnitUpdated();
        }
        OnUnitChanged();
        return 0;
    }

    int UpdateUnit(const uint8_t* data, int len, UnitAttrEnum attr) override
    {
        if (m_iInited == 0) {
            return -1;
        }
        {
            CSysAutoLock lock(m_hDataMutex);
            // A failure is returned unchanged, and neither the hook nor the listener is called.
            int result = m_dataAccess.UpdateUnit(data, len, attr);
            if (result != 0) {
                return result;
            }
            OnUnitUpdated();
        }
        OnUnitChanged();
        return 0;
    }

    const _taguuid_t* GetLocalUuid() override { return Data().GetLocalUuid(); }

    // Gives 0 for a unit that is not initialised, but -1 for one that is initialised and not
    // loaded.
    int CalcSyncPackDataSize() override
    {
        CSysAutoLock lock(m_hDataMutex);
        if (m_iInited == 0) {
            return 0;
        }
        if (m_dataAccess.m_iLoaded == 0) {
            return -1;
        }
        return SyncTool::GetSize(Data());
    }

    // size is the buffer's capacity on entry and the bytes used on success. With 640 bytes needed,
    // a size of 1000 comes back as 640, while 600 gives -1 and stays 600.
    int PackSyncData(uint8_t* buffer, int& size) override
    {
        CSysAutoLock lock(m_hDataMutex);
        if (m_iInited == 0 || m_dataAccess.m_iLoaded == 0 || buffer == nullptr) {
            return -1;
        }
        // Measured again under the same lock as the write, so an edit made since
        // CalcSyncPackDataSize cannot overrun the buffer.
        const int needed = SyncTool::GetSize(Data());
        if (needed < 0 || size < needed) {
            return -1;
        }
        if (SyncTool::Write("", buffer, needed, Data()) != 0) {
            return -1;
        }
        size = needed;
        return 0;
    }

    int UseUnit() override
    {
        CSysAutoLock lock(m_hDataMutex);
        // Only the change from unused to used saves; repeated calls do nothing and also give 0.
        if (m_dataAccess.m_iLoaded != 0 && m_dataAccess.m_iUsed == 0) {
            m_dataAccess.m_iUsed = 1;
            m_dataAccess.Save(1);
        }
        return 0;
    }

    int UnuseUnit() override
    {
        CSysAutoLock lock(m_hDataMutex);
        if (m_dataAccess.m_iLoaded != 0 && m_dataAccess.m_iUsed != 0) {
            // Only the flag changes; no file is written or deleted here. A later UseUnit will save
            // again.
            m_dataAccess.m_iUsed = 0;
        }
        return 0;
    }

    int IsUsed() override
    {
        CSysAutoLock lock(m_hDataMutex);
        return m_dataAccess.m_iUsed;
    }

    // Lets a caller hold the data mutex across several calls. Each Lock needs its Unlock, and the
    // methods that lock for themselves take this same mutex.
    int Lock() override
    {
        SysLockMutex(m_hDataMutex);
        return 0;
    }

    int Unlock() override
    {
        SysUnlockMutex(m_hDataMutex);
        return 0;
    }

    // There is one listener slot, so a second call replaces the first. The pointer is not owned:
    // the listener must stay alive until it is cleared or replaced.
    int SetUnitListen(IUnitListen* listen) override
    {
        CSysAutoLock lock(m_hListenMutex);
        m_pListen = listen;
        return 0;
    }

    int ClearUnitListen() override
    {
        CSysAutoLock lock(m_hListenMutex);
        m_pListen = nullptr;
        return 0;
    }

    // Hooks for kinds that keep derived state.
    virtual void OnUnitInited() {}
    // Called with the data mutex held, by both forms of UpdateUnit.
    virtual void OnUnitUpdated() {}

    int IsInited() const { return m_iInited; }

protected:
    // Gives the live record without locking. A derived kind that edits it holds GetDataMutex
    // meanwhile.
    Info& Data() { return m_dataAccess.m_info; }
    const Info& Data() const { return m_dataAccess.m_info; }
    DataAccess& GetDataAccess() { return m_dataAccess; }
    CConfigCtrl* GetConfig() const { return m_pConfig; }
    sysHandle GetDataMutex() const { return m_hDataMutex; }

    // Tells the listener; called after the data mutex has been released. The listener
    // is called without any of the unit's mutexes held: it takes its own (the
    // controller's unit mutex), and the controller sets and clears listeners under
    // that mutex, so holding the listener mutex here would invert the order. A report
    // racing with ClearUnitListen may still arrive; a controller ignores reports of
    // units it no longer lists.
    void OnUnitChanged()
    {
        IUnitListen* listen = nullptr;
        {
            CSysAutoLock lock(m_hListenMutex);
            listen = m_pListen;
        }
        if (listen != nullptr) {
            // A local copy is passed, so the id stays fixed during the call even if the record
            // changes.
            const _taguuid_t uuid = *Data().GetUuid();
            listen->OnUnitChanged(uuid);
        }
    }

    // A kind's own edit: call under the data mutex, then OnUnitChanged after it.
    void InfoUpdated(int bump) { m_dataAccess.InfoUpdated(bump); }

private:
    // Keeps a picture inside the unit folder: both slash forms are refused whatever the platform.
    // The test for two dots is broad, so a..b.jpg is refused as well, while pic.jpg passes.
    static bool IsPlainFileName(const char* name)
    {
        if (name[0] == 0 || std::strstr(name, "..") != nullptr) {
            return false;
        }
        return std::strchr(name, '/') == nullptr && std::strchr(name, '\\') == nullptr;
    }

    // Shared body of the number getters; the member pointer picks the field. On -1 the output is
    // not written.
    int GetU32(uint32_t* out, uint32_t (Info::*getter)() const)
    {
        if (m_iInited == 0 || out == nullptr) {
            return -1;
        }
        *out = (Data().*getter)();
        return 0;
    }

    // Sets a number field when it differs; bump goes to InfoUpdated.
    int SetU32(uint32_t value, uint32_t (Info::*getter)() const, void (Info::*setter)(uint32_t), int bump)
    {
        if (m_iInited == 0) {
            return -1;
        }
        // Carried out of the locked block so the listener is told after the release. Setting the
        // value already stored gives 0 with no update and no report.
        bool changed = false;
        {
            CSysAutoLock lock(m_hDataMutex);
            if ((Data().*getter)() != value) {
                (Data().*setter)(value);
                m_dataAccess.InfoUpdated(bump);
                changed = true;
            }
        }
        if (changed) {
            OnUnitChanged();
        }
        return 0;
    }

    // Compares before storing, so setting the same text is no edit. At most size - 1 characters
    // count: with size 4, abcd against a stored abc matches on three characters and changes
    // nothing.
    int SetText(const char16_t* text, int size, const char16_t* (Info::*current)() const,
                void (Info::*setter)(const char16_t*))
    {
        if (m_iInited == 0) {
            return -1;
        }
        bool changed = false;
        {
            CSysAutoLock lock(m_hDataMutex);
            int i = 0;
            const char16_t* cur = (Data().*current)();
            for (; i < size - 1; ++i) {
                // A null text compares as an empty one, so null against an empty stored text is no
                // change. If they differ, the setter receives the null itself.
                const char16_t a = text != nullptr ? text[i] : 0;
                if (a != cur[i]) {
                    changed = true;
                    break;
                }
                // Both texts end here together; going on would read past their terminators.
                if (a == 0) {
                    break;
                }
            }
            if (changed) {
                (Data().*setter)(text);
                m_dataAccess.InfoUpdated(1);
            }
        }
        if (changed) {
            OnUnitChanged();
        }
        return 0;
    }

    // A copied unit takes the source's sample picture into its own folder; the info
    // holds the source's path until then.
    void TakePicture(const char* srcPic)
    {
        if (srcPic[0] == 0) {
            return;
        }
        char name[256];
        char dst[512];
        std::memset(name, 0, sizeof(name));
        std::memset(dst, 0, sizeof(dst));
        SysPathGetFileName(srcPic, name);
        if (name[0] != 0 && std::strlen(m_dataAccess.GetFolder()) + std::strlen(name) < sizeof(dst)) {
            SysSprintf(dst, "%s%s", m_dataAccess.GetFolder(), name);
            // The order matters: when target and source are the same path the copy is skipped, and
            // the path is simply stored.
            if (std::strcmp(dst, srcPic) == 0 || SysCopyFile(srcPic, dst) == 0) {
                Data().SetSamplePicFilePath(dst);
                return;
            }
        }
        // Reached when there is no file name, the path would be too long, or the copy failed. The
        // path is emptied so this unit does not keep pointing at the source's file, which it might
        // later delete as its own.
        Data().SetSamplePicFilePath("");
    }

    // Undoes the SetPaths of a failed InitSyncUnit: the folder goes back to the kind folder and
    // the file path becomes empty, so the discarded local id is not left behind.
    void ResetPaths()
    {
        std::memset(m_dataAccess.m_szFolder, 0, sizeof(m_dataAccess.m_szFolder));
        std::memset(m_dataAccess.m_szFilePath, 0, sizeof(m_dataAccess.m_szFilePath));
        SysStrCpy(m_dataAccess.m_szFolder, sizeof(m_dataAccess.m_szFolder), m_dataAccess.GetKindFolder());
    }

    // Goes from 0 to 1 once, when an Init method succeeds, and is not set back; a second Init is
    // refused with -1.
    int m_iInited = 0;
    sysHandle m_hDataMutex;
    // Guards only m_pListen, separately from the data mutex, so the listener can be changed while
    // the record is locked.
    sysHandle m_hListenMutex;
    std::atomic<int> m_iRefCount{1};
    IUnitListen* m_pListen = nullptr;
    CConfigCtrl* m_pConfig;
    DataAccess m_dataAccess;
};

} // namespace Obd2Core
