#pragma once
// One session with the tour files that the maker's adapter recorded by itself
// while the phone was away: the adapter's list, the user's picks to copy into
// the phone (the core vehicle downloads a file and imports it as a tour) or to
// delete on the adapter, worked through one file at a time, every step
// reported to the screens' sink.
//
// Threads: the operations come from facade calls, Run from
// "Obd2LogicMainThread", the core listener from "Obd2CoreThread". The listener
// takes only the queue mutex, so the core thread never waits for a session
// operation; Run takes the queue out under the queue mutex, then works under
// the session mutex and calls the sink with it held.
#include <cstdint>

#include "core/foundation/TStructContainer.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleDeviceFileOptListener.h"
#include "online/core/IOLDeviceFileOpt.h"
#include "online/core/IOLIFDeviceFileOptListenerSink.h"
#include "online/core/OLDeviceTourRecordIdx.h"
#include "online/core/device/IOLDeviceWorkerHost.h"
#include "systemlib/system/systemapi.h"

class COLWorkerDeviceFileOpt final : public IOLDeviceFileOpt, public Obd2Core::IVehicleDeviceFileOptListener {
public:
    // Session states.
    enum { kIdle = 0, kBegun = 1, kListRequested = 2, kListKnown = 3, kLost = 4 };
    // File states.
    enum { kListed = 0, kPickedCopy = 1, kCopying = 2, kCopied = 3, kPickedDelete = 4, kDeleting = 5 };
    // Message kinds from the core.
    enum { kMsgList = 1, kMsgCopy = 2, kMsgLost = 3, kMsgDelete = 4 };
    // The adapter's flash holds a few dozen tours; a longer list is cut here so
    // that a garbled listing cannot make the lists grow without bound.
    static constexpr int kMaxFiles = 1024;

    struct tagRecordStatus_t {
        int32_t fileId;
        int32_t ratio;  // percent
        int32_t status;
        int32_t reserved;
    };
    static_assert(sizeof(tagRecordStatus_t) == 16);

    struct tagCoreSyncedMsg_t {
        int32_t kind;
        tagOBD2DeviceTourRecordIdx_t record;
        int32_t percent;
        int32_t result;
        int32_t count;                          // kind 1
        tagOBD2DeviceTourRecordIdx_t* records;  // kind 1, owned by the message
    };
    static_assert(sizeof(tagCoreSyncedMsg_t) == 296);

    struct CRecordIdxCompare {
        static bool IsMatch(const tagOLDeviceTourRecordIdx_t& item, const int& id) { return item.fileId == id; }
    };
    struct CRecordStatusCompare {
        static bool IsMatch(const tagRecordStatus_t& item, const int& id) { return item.fileId == id; }
    };
    struct CCoreSyncedMsgCompare {
        static bool IsMatch(const tagCoreSyncedMsg_t& item, const tagOBD2DeviceTourRecordIdx_t& key)
        {
            return SysMemCmp(&item.record, &key, sizeof(key)) == 0;
        }
    };

    explicit COLWorkerDeviceFileOpt(IOLDeviceWorkerHost* host);
    ~COLWorkerDeviceFileOpt() override;
    COLWorkerDeviceFileOpt(const COLWorkerDeviceFileOpt&) = delete;
    COLWorkerDeviceFileOpt& operator=(const COLWorkerDeviceFileOpt&) = delete;

    // IOLDeviceFileOpt
    int Begin(IOLIFDeviceFileOptListenerSink* sink) override;
    int RecvStat() override;
    int GetNeedSyncFileCount(int* count) override;
    int GetNeedSyncFileAtIdx(int index, tagOLDeviceTourRecordIdx_t* out) override;
    int GetNeedSyncFileAtID(int fileId, tagOLDeviceTourRecordIdx_t* out) override;
    int GetNeedSyncFileStatus(int fileId, int* status, int* ratio) override;
    int IsAllNeedSyncFileFinished(int* finished) override;
    int SyncFiles(int count, const int* fileIds) override;
    int DelFiles(int count, const int* fileIds) override;
    int End() override;
    int Run() override;

    // Obd2Core::IVehicleDeviceFileOptListener
    void OnList(int32_t result, int32_t count, const tagOBD2DeviceTourRecordIdx_t* records) override;
    void OnDownloadProgress(int32_t percent, const tagOBD2DeviceTourRecordIdx_t* record) override;
    void OnDownload(int32_t result, const tagOBD2DeviceTourRecordIdx_t* record) override;
    void OnLost() override;
    void OnDelete(int32_t result, const tagOBD2DeviceTourRecordIdx_t* record) override;

    int GetState();

private:
    typedef Obd2Core::TStructContainer<tagCoreSyncedMsg_t, tagOBD2DeviceTourRecordIdx_t, CCoreSyncedMsgCompare> MsgQueue;

    // Appends, or for kinds 2 and 4 replaces the queued word about the same file.
    void QueueMsg(const tagCoreSyncedMsg_t& msg, bool replace);
    static void FreeMsgs(MsgQueue* queue);
    void HandleListed(const tagCoreSyncedMsg_t& msg);
    void HandleCopy(const tagCoreSyncedMsg_t& msg);
    void HandleDelete(const tagCoreSyncedMsg_t& msg);
    void StartNext();
    // Begun and not yet lost.
    bool IsOpen() const;
    // The session's vehicle is there and connected.
    bool VehicleConnected();
    // The connection ended: the session is lost - the sink hears
    // OnVehicleNotConnected once, files keep their last status, and later
    // requests are refused at once (End still closes the session).
    void Lose();
    // Index of the first listed file with this name, -1 when none.
    int FindByName(const char* name) const;
    int MarkFiles(int count, const int* fileIds, int from, int to);
    // The session's core vehicle, looked up afresh: the account's core control
    // may have been closed and reopened since Begin. Null when it is gone.
    Obd2Core::IKestrovane* Vehicle();

    IOLDeviceWorkerHost* m_pHost;
    sysHandle m_hSessionMutex;
    sysHandle m_hQueueMutex;
    int m_nState;
    IOLIFDeviceFileOptListenerSink* m_pSink;
    Obd2Core::TStructContainer<tagOLDeviceTourRecordIdx_t, int, CRecordIdxCompare> m_files;
    Obd2Core::TStructContainer<tagRecordStatus_t, int, CRecordStatusCompare> m_status;
    MsgQueue m_queue;
    _taguuid_t m_vehicleId;
};
