/*
 * Keeps an account's notifications by passing each call, under the mutex, to a store of records.
 * The store is built with CRecordTool, which knows a record's byte form, its memory and its
 * picture files. A record owns its two picture arrays, while the read flag lives in the store's
 * index. Picture names arrive with a notification and the files later, so the usual order is
 * AddNotifies, GetMissingNotifyPic, then SetNotifyPic.
 */
#include "online/storage/CStoCtrlUserNotify.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "online/core/OLTextTools.h"
#include "online/storage/StoNames.h"
#include "online/storage/StoPaths.h"
#include "systemlib/system/CSysAutoLock.h"

using Record = CStoCtrlUserNotify::tagRecord_t;

// The file holds the struct's own first 1,100 bytes: 4 + 4 + 64 + 1,024 puts picCount at 1,096,
// and its 4 bytes end the head. Padding moves the pointers to 1,104, outside the written part.
// These sizes need 8-byte pointers, so a build with 4-byte ones stops here.
static_assert(sizeof(Record) == 1120);
static_assert(offsetof(Record, picCount) == 1096);
static_assert(offsetof(Record, picNames) == 1104);
static_assert(offsetof(tagOLNotify_t, readed) == 1096);
static_assert(offsetof(tagOLNotify_t, pictures) == 1104);

// After the head, each picture takes a fixed 640 bytes, 128 for the name and 512 for the path. A
// record with two pictures is therefore 1,100 + 1,280 = 2,380 bytes.
void CStoCtrlUserNotify::CRecordTool::Write(const Record& rec, std::vector<uint8_t>& out)
{
    StoPut(out, &rec, kRecordHead);
    for (int i = 0; i < rec.picCount; ++i) {
        StoPut(out, rec.picNames[i], 128);
        if (rec.picPaths != nullptr && rec.picPaths[i] != nullptr) {
            StoPut(out, rec.picPaths[i], 512);
        } else {
            // A picture without a copy still fills its slot, or Read would take the following
            // bytes for its path. Zeros are read back as "not downloaded".
            StoPutZero(out, 512);
        }
    }
}

bool CStoCtrlUserNotify::CRecordTool::Read(StoReader& in, Record& rec)
{
    std::memset(&rec, 0, sizeof(rec));
    if (!in.Get(&rec, kRecordHead)) {
        return false;
    }
    int32_t n = rec.picCount;
    // The count stays 0 until both arrays exist, so a refused record can still be given to Free.
    rec.picCount = 0;
    // Dividing the bytes left avoids an overflowing product and bounds the allocation below. With
    // 1,300 bytes left, 1,300 / 640 = 2, so a count of 3 is refused.
    if (n < 0 || static_cast<uint64_t>(n) > in.Left() / 640) {
        return false;
    }
    if (n == 0) {
        return true;
    }
    rec.picNames = new char16_t[static_cast<size_t>(n)][64]();
    rec.picPaths = new char*[static_cast<size_t>(n)]();
    rec.picCount = n;
    for (int i = 0; i < n; ++i) {
        in.Get(rec.picNames[i], 128);
        rec.picNames[i][63] = 0;
        char path[512] = {};
        in.Get(path, 512);
        if (path[0] != 0) {
            // Only that a copy exists is taken from the file; its path is
            // rebuilt from the name when the section is loaded (AfterLoad).
            rec.picPaths[i] = new char[512]();
            // The mark is only a placeholder: AfterLoad tests the pointer, not the text, and
            // clears the buffer before building the path.
            rec.picPaths[i][0] = '?';
        }
    }
    return true;
}

void CStoCtrlUserNotify::CRecordTool::AfterLoad(Record& rec, const char* sectionDir)
{
    for (int i = 0; i < rec.picCount; ++i) {
        char* path = rec.picPaths[i];
        if (path == nullptr) {
            continue;
        }
        // Cleared first, so a refused name or a path that is too long leaves an empty string,
        // which HasNotifyPic and GetMissingNotifyPic treat as no picture. The lengths may add up
        // to 511 at most, leaving one byte for the terminator.
        std::memset(path, 0, 512);
        char gbk[64];
        char file[256];
        if (StoPicName(rec.picNames[i], gbk) == 0 && BuildPicFileName(gbk, file) == 0 &&
            std::strlen(sectionDir) + std::strlen(file) < 512) {
            std::strcpy(path, sectionDir);
            std::strcat(path, file);
        }
    }
}

// Releases memory only and leaves the picture files alone. The count must last until the paths are
// freed; afterwards everything is null or 0, so a second call does nothing.
void CStoCtrlUserNotify::CRecordTool::Free(Record& rec)
{
    if (rec.picPaths != nullptr) {
        for (int i = 0; i < rec.picCount; ++i) {
            delete[] rec.picPaths[i];
        }
    }
    delete[] rec.picPaths;
    delete[] rec.picNames;
    rec.picPaths = nullptr;
    rec.picNames = nullptr;
    rec.picCount = 0;
}

// Finds the files through the paths in the record, so it has to run before Free.
void CStoCtrlUserNotify::CRecordTool::DeleteFiles(const Record& rec)
{
    if (rec.picPaths == nullptr) {
        return;
    }
    for (int i = 0; i < rec.picCount; ++i) {
        if (rec.picPaths[i] != nullptr && rec.picPaths[i][0] != 0) {
            SysDeleteFile(rec.picPaths[i]);
        }
    }
}

CStoCtrlUserNotify::CStoCtrlUserNotify(const char* userPath) : m_hMutex(SysCreateMutex())
{
    std::memset(m_szIndexPath, 0, sizeof(m_szIndexPath));
    BuildNotifyFilePath(userPath, m_szIndexPath);
}

CStoCtrlUserNotify::~CStoCtrlUserNotify()
{
    delete m_pStore;  // saves what is pending
    SysCloseMutex(m_hMutex);
}

// The caller must hold the mutex, otherwise two threads could each make a store.
CStoCtrlUserNotify::Store* CStoCtrlUserNotify::GetStore()
{
    if (m_pStore == nullptr) {
        m_pStore = new Store(m_szIndexPath);
    }
    return m_pStore;
}

void CStoCtrlUserNotify::Tick()
{
    CSysAutoLock lock(m_hMutex);
    // A store that was never opened has nothing to clear, so the tick does not open one.
    if (m_pStore != nullptr) {
        m_pStore->MemoryClear();
    }
}

int CStoCtrlUserNotify::Save()
{
    CSysAutoLock lock(m_hMutex);
    return m_pStore != nullptr ? m_pStore->Save() : 0;
}

int CStoCtrlUserNotify::IsSectionLoaded(uint32_t id)
{
    CSysAutoLock lock(m_hMutex);
    return m_pStore != nullptr ? m_pStore->IsSectionLoaded(id) : 0;
}

int CStoCtrlUserNotify::GetNotifyCnt()
{
    CSysAutoLock lock(m_hMutex);
    return GetStore()->Index().GetItemCnt();
}

int CStoCtrlUserNotify::GetUnreadedNotifyCnt()
{
    CSysAutoLock lock(m_hMutex);
    return GetStore()->Index().GetUnReadedItemCnt();
}

int CStoCtrlUserNotify::GetNotifyByStartIdx(int start, int count, tagOLNotify_t* out)
{
    CSysAutoLock lock(m_hMutex);
    Store* store = GetStore();
    int total = store->Index().GetItemCnt();
    // The whole range must exist; it is not shortened to fit. With 10 notifications, start 8 and
    // count 3, 3 > 10 - 8 gives -4. Subtracting avoids the overflow that start + count could have.
    if (out == nullptr || start < 0 || start >= total || count <= 0 || count > total - start) {
        return -4;
    }
    for (int i = 0; i < count; ++i) {
        tagOLNotify_t& o = out[i];
        // Old contents are overwritten without being freed, so the caller must have released the
        // pictures of a reused array.
        std::memset(&o, 0, sizeof(o));
        const Record* rec = store->GetRecordByIdx(start + i);
        if (rec == nullptr) {
            continue;  // a section that lost its file: an empty notification
        }
        o.id = rec->id;
        o.time = rec->time;
        OLWcsCopyBounded(o.title, 32, rec->title, 32);
        OLWcsCopyBounded(o.text, 512, rec->text, 512);
        o.readed = store->Index().IsUnReadItemByKey(rec->id) == 0 ? 1 : 0;
        if (rec->picCount > 0) {
            // This array is a copy that passes to the caller, who has to release it.
            o.pictures = new char16_t[static_cast<size_t>(rec->picCount)][64]();
            o.picCount = rec->picCount;
            for (int j = 0; j < rec->picCount; ++j) {
                OLWcsCopyBounded(o.pictures[j], 64, rec->picNames[j], 64);
            }
        }
    }
    return 0;
}

int CStoCtrlUserNotify::DelNotify(uint32_t id)
{
    CSysAutoLock lock(m_hMutex);
    return GetStore()->DelRecordByKey(id);
}

void CStoCtrlUserNotify::DelAllNotify()
{
    CSysAutoLock lock(m_hMutex);
    GetStore()->DelAllRecords();
}

int CStoCtrlUserNotify::AddNotifies(int count, const tagOLNotify_t* notifies)
{
    if (count <= 0 || notifies == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    Store* store = GetStore();
    for (int i = 0; i < count; ++i) {
        const tagOLNotify_t& n = notifies[i];
        Record rec;
        std::memset(&rec, 0, sizeof(rec));
        rec.id = n.id;
        rec.time = n.time;
        OLWcsCopyBounded(rec.title, 32, n.title, 32);
        OLWcsCopyBounded(rec.text, 512, n.text, 512);
        if (n.picCount > 0 && n.pictures != nullptr) {
            rec.picNames = new char16_t[static_cast<size_t>(n.picCount)][64]();
            // The paths start as null, which makes each new picture count as missing until
            // SetNotifyPic supplies it.
            rec.picPaths = new char*[static_cast<size_t>(n.picCount)]();
            rec.picCount = n.picCount;
            for (int j = 0; j < n.picCount; ++j) {
                OLWcsCopyBounded(rec.picNames[j], 64, n.pictures[j], 64);
            }
        }
        // On 0 the store has taken over the arrays, so they must not be freed here; otherwise they
        // still belong to this loop.
        if (store->PushRecord(rec.id, rec) != 0) {
            CRecordTool::Free(rec);  // already stored: the first copy stays
        }
        // Runs for a duplicate too: a repeated notification can turn the stored one to read, but
        // never back to unread.
        if (n.readed != 0) {
            store->Index().SetReadedItemByKey(n.id);
        }
    }
    store->Save();
    return 0;
}

void CStoCtrlUserNotify::SetNotifyReaded(uint32_t id)
{
    CSysAutoLock lock(m_hMutex);
    GetStore()->Index().SetReadedItemByKey(id);
}

uint32_t CStoCtrlUserNotify::GetLastNotifyTime()
{
    CSysAutoLock lock(m_hMutex);
    auto& entries = GetStore()->Index().GetEntries();
    // Takes the last entry, not the largest time. With no entries the index is -1, and the 0 below
    // relies on null coming back for it.
    const auto* last = entries.GetItemPtrByIdx(entries.GetCount() - 1);
    return last != nullptr ? last->time : 0;
}

// Returns -1 for an unknown id or a name that gives no file path. A null name, or one the
// notification does not list, returns 0 with nothing stored.
int CStoCtrlUserNotify::SetNotifyPic(uint32_t id, const char16_t* name, const char* path)
{
    CSysAutoLock lock(m_hMutex);
    Store* store = GetStore();
    Record* rec = store->GetRecordByKey(id);
    if (rec == nullptr) {
        return -1;
    }
    if (name == nullptr) {
        return 0;
    }
    int j = 0;
    while (j < rec->picCount && !StoNameEq(rec->picNames[j], name, 64)) {
        ++j;
    }
    if (j == rec->picCount) {
        return 0;
    }
    // A name that would leave the section folder has no file.
    char gbk[64];
    char file[256];
    char dst[512];
    if (StoPicName(rec->picNames[j], gbk) != 0 || BuildPicFileName(gbk, file) != 0 ||
        store->BuildAssitFilePath(id, file, dst) != 0) {
        return -1;
    }
    if (rec->picPaths[j] == nullptr) {
        rec->picPaths[j] = new char[512]();
    }
    std::memcpy(rec->picPaths[j], dst, sizeof(dst));
    SysCopyFile(path != nullptr ? path : "", dst);
    // The record was changed through its pointer, which the store cannot notice, so it has to be
    // told before Save.
    store->UpdateRecord(id);
    store->Save();
    return 0;
}

// The caller must hold the mutex. Null means an unknown id, an unlisted name or no copy yet; an
// empty string is possible too, when AfterLoad could not build the path.
const char* CStoCtrlUserNotify::FindPic(uint32_t id, const char16_t* name)
{
    Record* rec = GetStore()->GetRecordByKey(id);
    if (rec == nullptr || name == nullptr) {
        return nullptr;
    }
    for (int j = 0; j < rec->picCount; ++j) {
        if (StoNameEq(rec->picNames[j], name, 64)) {
            return rec->picPaths[j];
        }
    }
    return nullptr;
}

// The pointer leads into the record and is used after the lock is gone, so copy the text rather
// than keep it across a Tick or a deletion.
const char* CStoCtrlUserNotify::GetNotifyPic(uint32_t id, const char16_t* name)
{
    CSysAutoLock lock(m_hMutex);
    return FindPic(id, name);
}

int CStoCtrlUserNotify::HasNotifyPic(uint32_t id, const char16_t* name)
{
    CSysAutoLock lock(m_hMutex);
    const char* p = FindPic(id, name);
    return p != nullptr && p[0] != 0 ? 1 : 0;
}

// Gives the first missing picture in index order, so the same one comes back until SetNotifyPic
// fills it. name64 must have room for 64 characters, 128 bytes.
int CStoCtrlUserNotify::GetMissingNotifyPic(int maxAge, uint32_t* id, char16_t* name64)
{
    if (id == nullptr || name64 == nullptr) {
        return 0;
    }
    CSysAutoLock lock(m_hMutex);
    Store* store = GetStore();
    int64_t now = SysGetTime();
    int total = store->Index().GetItemCnt();
    for (int i = 0; i < total; ++i) {
        const Record* rec = store->GetRecordByIdx(i);
        if (rec == nullptr) {
            continue;
        }
        // Ends the whole search, which relies on the index running from newest to oldest. With now
        // 10,000 and maxAge 3,600, a time of 6,400 stops it and 6,401 does not. A time in the
        // future gives a negative age and passes.
        if (now - static_cast<int64_t>(rec->time) >= maxAge) {
            return 0;
        }
        for (int j = 0; j < rec->picCount; ++j) {
            if (rec->picPaths[j] == nullptr || rec->picPaths[j][0] == 0) {
                // A name that can never become a file is not asked for.
                char gbk[64];
                if (StoPicName(rec->picNames[j], gbk) != 0) {
                    continue;
                }
                *id = rec->id;
                std::memset(name64, 0, 128);
                OLWcsCopyBounded(name64, 64, rec->picNames[j], 64);
                return 1;
            }
        }
    }
    return 0;
}
