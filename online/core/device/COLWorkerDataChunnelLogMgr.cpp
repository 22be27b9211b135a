#include "online/core/device/COLWorkerDataChunnelLogMgr.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/link/CLinkDataLog.h"
#include "online/core/OLWorkPaths.h"

namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The file's length in bytes; 0 when it cannot be read.
int32_t FileSize(const char* path)
{
    FILE* f = SysFOpen(path, "rb");
    if (f == nullptr) {
        return 0;
    }
    int32_t size = 0;
    if (SysFSeek(f, 0, SEEK_END) == 0) {
        size = SysFTell(f);
    }
    SysFClose(f);
    return size > 0 ? size : 0;
}

// Whether something can still be opened at the path.
bool FileIsThere(const char* path)
{
    FILE* f = SysFOpen(path, "rb");
    if (f == nullptr) {
        return false;
    }
    SysFClose(f);
    return true;
}

// Deletes a log file: true once nothing is left at the path (also when the
// file had gone already).
bool DeleteLogFile(const char* path) { return SysDeleteFile(path) == 0 || !FileIsThere(path); }

// Deletes everything below the folder (ending in '/'). The platform's paths
// take '\\' for a separator, so an entry whose name holds one would address
// another file, possibly outside the folder: such entries are left alone.
void DeleteBelow(const std::string& folder, int depth)
{
    _tagSysFindData_t entry;
    std::memset(&entry, 0, sizeof(entry));
    sysHandle find = SysFindFirst(folder.c_str(), &entry);
    if (find == nullptr) {
        return;
    }
    std::vector<std::string> files;
    std::vector<std::string> folders;
    do {
        entry.name[sizeof(entry.name) - 1] = 0;
        const std::string name = entry.name;
        if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos) {
            continue;
        }
        (entry.dirFlag != 0 ? folders : files).push_back(name);
    } while (SysFindNext(find, &entry) == 0);
    SysFindClose(find);
    for (const std::string& name : files) {
        SysDeleteFile((folder + name).c_str());
    }
    for (const std::string& name : folders) {
        if (depth < 16) {
            DeleteBelow(folder + name + "/", depth + 1);
            SysDeleteDir((folder + name).c_str());
        }
    }
}

} // namespace

void OLFormatDataChunnelLogName(const tagOLDataChunnelLogRecord_t* record, char* out256)
{
    std::memset(out256, 0, 256);
    char id[33] = {};
    SysUuidToStr(&record->session, id);
    std::snprintf(out256, 256, "%s_%d.txt", id, static_cast<int>(record->time));
}

int OLParseDataChunnelLogName(const char* name, _taguuid_t* session, int32_t* time)
{
    if (name == nullptr || session == nullptr || time == nullptr) {
        return -1;
    }
    const size_t len = strnlen(name, 256);
    if (len >= 256 || len < 32 + 1 + 1 + 4) {
        return -1;
    }
    for (int i = 0; i < 32; ++i) {
        if (!IsHex(name[i])) {
            return -1;
        }
    }
    if (name[32] != '_' || std::strcmp(name + len - 4, ".txt") != 0) {
        return -1;
    }
    // The time: an optional '-' and at most ten digits, within 32 bits.
    const char* p = name + 33;
    const char* end = name + len - 4;
    bool negative = false;
    if (p < end && *p == '-') {
        negative = true;
        ++p;
    }
    if (p == end || end - p > 10) {
        return -1;
    }
    int64_t value = 0;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9') {
            return -1;
        }
        value = value * 10 + (*p - '0');
    }
    if (negative) {
        value = -value;
    }
    if (value < INT32_MIN || value > INT32_MAX) {
        return -1;
    }
    tagOLDataChunnelLogRecord_t record;
    std::memset(&record, 0, sizeof(record));
    char id[33] = {};
    std::memcpy(id, name, 32);
    SysStrToUuid(id, &record.session);
    record.time = static_cast<int32_t>(value);
    // Leading zeros, lower-case digits and the like would rebuild another
    // path: such a name is not one of ours.
    char rebuilt[256];
    OLFormatDataChunnelLogName(&record, rebuilt);
    if (std::strcmp(rebuilt, name) != 0) {
        return -1;
    }
    *session = record.session;
    *time = record.time;
    return 0;
}

COLWorkerDataChunnelLogMgr::COLWorkerDataChunnelLogMgr() : m_bListing(0), m_nRemembered(0), m_szFolder{} {}

COLWorkerDataChunnelLogMgr::~COLWorkerDataChunnelLogMgr() { LinkDataLogFlush(); }

void COLWorkerDataChunnelLogMgr::GetLogFolder(char* out512)
{
    std::memset(out512, 0, 512);
    char work[512] = {};
    if (OLGetWorkPath(work) != 0 || work[0] == 0) {
        return;
    }
    const size_t len = strnlen(work, sizeof(work));
    const bool sep = work[len - 1] == '/' || work[len - 1] == '\\';
    const int n = std::snprintf(out512, 512, "%s%s", work, sep ? "device_log/" : "/device_log/");
    if (n < 0 || n >= 511) {
        std::memset(out512, 0, 512);  // cut short it would be another folder
    }
}

void COLWorkerDataChunnelLogMgr::Enable(int on)
{
    if (m_bListing != 0) {
        m_nRemembered = on != 0 ? 1 : 0;
        return;
    }
    if (on != 0) {
        GetLogFolder(m_szFolder);
        if (m_szFolder[0] == 0) {
            return;
        }
    }
    LinkDataLogEnable(on, m_szFolder);
}

int COLWorkerDataChunnelLogMgr::IsEnabled() { return m_bListing != 0 ? m_nRemembered : LinkDataLogIsEnabled(); }

int COLWorkerDataChunnelLogMgr::BeginIter()
{
    if (m_bListing != 0) {
        return 0;
    }
    m_bListing = 1;
    m_nRemembered = LinkDataLogIsEnabled();
    LinkDataLogEnable(0, nullptr);
    m_records.Clear();
    GetLogFolder(m_szFolder);
    if (m_szFolder[0] == 0) {
        return 0;
    }
    _tagSysFindData_t entry;
    std::memset(&entry, 0, sizeof(entry));
    sysHandle find = SysFindFirst(m_szFolder, &entry);
    if (find == nullptr) {
        return 0;  // no folder: an empty list
    }
    do {
        entry.name[sizeof(entry.name) - 1] = 0;
        tagOLDataChunnelLogRecord_t record;
        std::memset(&record, 0, sizeof(record));
        if (entry.dirFlag == 0 && OLParseDataChunnelLogName(entry.name, &record.session, &record.time) == 0) {
            char path[512];
            if (GetRecordFilePathByRecord(&record, path) == 0) {
                record.size = FileSize(path);
                m_records.InsertItem(m_records.GetCount(), record);
            }
        }
        std::memset(&entry, 0, sizeof(entry));
    } while (SysFindNext(find, &entry) == 0);
    SysFindClose(find);
    return 0;
}

int COLWorkerDataChunnelLogMgr::EndIter()
{
    if (m_bListing != 0) {
        GetLogFolder(m_szFolder);
        if (m_nRemembered != 0 && m_szFolder[0] != 0) {
            LinkDataLogEnable(1, m_szFolder);
        }
        m_bListing = 0;
        m_nRemembered = 0;
        m_records.Clear();
    }
    return 0;
}

int COLWorkerDataChunnelLogMgr::GetRecordCount() { return m_records.GetCount(); }

int COLWorkerDataChunnelLogMgr::GetRecordByIdx(int index, tagOLDataChunnelLogRecord_t* out)
{
    if (out == nullptr) {
        return -1;
    }
    return m_records.GetItemByIdx(index, *out) == 0 ? 0 : -1;
}

int COLWorkerDataChunnelLogMgr::GetRecordFilePathByIdx(int index, char* path)
{
    const tagOLDataChunnelLogRecord_t* record = m_records.GetItemPtrByIdx(index);
    if (record == nullptr || path == nullptr) {
        return -1;
    }
    return GetRecordFilePathByRecord(record, path);
}

int COLWorkerDataChunnelLogMgr::GetRecordFilePathByRecord(const tagOLDataChunnelLogRecord_t* record, char* path)
{
    if (record == nullptr || path == nullptr) {
        return -1;
    }
    std::memset(path, 0, 512);
    char folder[512];
    GetLogFolder(folder);
    if (folder[0] == 0) {
        return -1;
    }
    char name[256];
    OLFormatDataChunnelLogName(record, name);
    const int n = std::snprintf(path, 512, "%s%s", folder, name);
    if (n <= 0 || n >= 512) {
        std::memset(path, 0, 512);
        return -1;
    }
    return 0;
}

int COLWorkerDataChunnelLogMgr::DelRecord(const tagOLDataChunnelLogRecord_t* record)
{
    // Outside a listing the log may be writing the very file: nothing is
    // deleted, and the caller hears so.
    if (m_bListing == 0 || record == nullptr) {
        return -1;
    }
    tagOLDataChunnelLogRecord_t key;
    std::memcpy(&key, record, sizeof(key));
    // The path is rebuilt from the record, so it always names a log file of
    // the log folder, whatever the record holds.
    char path[512];
    if (GetRecordFilePathByRecord(&key, path) != 0 || !DeleteLogFile(path)) {
        return -1;  // the record stays listed with its file
    }
    m_records.RemoveItemByKey(key);
    return 0;
}

int COLWorkerDataChunnelLogMgr::DelRecordByIdx(int index)
{
    tagOLDataChunnelLogRecord_t record;
    if (m_records.GetItemByIdx(index, record) != 0) {
        return -1;
    }
    return DelRecord(&record);
}

int COLWorkerDataChunnelLogMgr::DelAllRecord()
{
    if (m_bListing == 0) {
        return -1;
    }
    char folder[512];
    GetLogFolder(folder);
    if (folder[0] == 0) {
        return -1;
    }
    DeleteBelow(folder, 0);
    // A listed file that is still there stays listed, and the caller hears
    // that not everything went.
    int rc = 0;
    for (int i = m_records.GetCount() - 1; i >= 0; --i) {
        const tagOLDataChunnelLogRecord_t* record = m_records.GetItemPtrByIdx(i);
        char path[512];
        if (record != nullptr && GetRecordFilePathByRecord(record, path) == 0 && FileIsThere(path)) {
            rc = -1;
        } else {
            m_records.RemoveItemByIdx(i);
        }
    }
    return rc;
}

int COLWorkerDataChunnelLogMgr::Pause()
{
    if (m_bListing == 0 && LinkDataLogIsEnabled() != 0) {
        LinkDataLogEnable(0, nullptr);
        GetLogFolder(m_szFolder);
        if (m_szFolder[0] != 0) {
            LinkDataLogEnable(1, m_szFolder);
        }
    }
    return 0;
}
