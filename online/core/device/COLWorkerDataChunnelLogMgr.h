#pragma once
// The online logic's manager of the link data log: switches it on and off in
// the folder "device_log/" of the work folder, lists the written files for
// the screens (which zip and mail them) and deletes them. While a listing is
// open the log is off, so the listed files stay as they are; closing the
// listing restores the switch (or what Enable asked for meanwhile).
//
// Facade calls arrive under the interface mutex and Pause from the
// background-pause operation; the link data log guards its own buffer, so the
// manager takes no lock of its own.
#include <cstdint>

#include "core/foundation/TStructContainer.h"
#include "online/core/IOLDataChunnelLog.h"
#include "online/core/OLDataChunnelLogRecord.h"

// Reads a log file name: 32 hexadecimal digits of the log session, "_", the
// time in seconds as "%d" prints it, ".txt". 0 with the session and time;
// -1 for any other name, also one that would not be rebuilt exactly from the
// record (so a listed record always leads back to its own file).
int OLParseDataChunnelLogName(const char* name, _taguuid_t* session, int32_t* time);
// The file name of a record (at most 255 bytes): "<32 hex digits>_<time>.txt".
void OLFormatDataChunnelLogName(const tagOLDataChunnelLogRecord_t* record, char* out256);

class COLWorkerDataChunnelLogMgr final : public IOLDataChunnelLog {
public:
    struct CRecordCompare {
        static bool IsMatch(const tagOLDataChunnelLogRecord_t& item, const tagOLDataChunnelLogRecord_t& key)
        {
            return SysMemCmp(&item, &key, sizeof(key)) == 0;
        }
    };

    COLWorkerDataChunnelLogMgr();
    // Makes the link data log write its buffered bytes.
    ~COLWorkerDataChunnelLogMgr() override;
    COLWorkerDataChunnelLogMgr(const COLWorkerDataChunnelLogMgr&) = delete;
    COLWorkerDataChunnelLogMgr& operator=(const COLWorkerDataChunnelLogMgr&) = delete;

    void Enable(int on) override;
    int IsEnabled() override;
    int BeginIter() override;
    int EndIter() override;
    int GetRecordCount() override;
    int GetRecordByIdx(int index, tagOLDataChunnelLogRecord_t* out) override;
    int GetRecordFilePathByIdx(int index, char* path) override;
    int GetRecordFilePathByRecord(const tagOLDataChunnelLogRecord_t* record, char* path) override;
    int DelRecord(const tagOLDataChunnelLogRecord_t* record) override;
    int DelRecordByIdx(int index) override;
    int DelAllRecord() override;
    int Run() override { return 0; }
    // Outside a listing with the log on: off (the buffer becomes a file) and
    // on again, so the bytes after the pause start a new file and session.
    int Pause() override;

    // The log folder: the work folder's "device_log/"; empty when no work
    // folder is set.
    void GetLogFolder(char* out512);

private:
    int m_bListing;
    int m_nRemembered;
    Obd2Core::TStructContainer<tagOLDataChunnelLogRecord_t, tagOLDataChunnelLogRecord_t, CRecordCompare> m_records;
    char m_szFolder[512];
};
