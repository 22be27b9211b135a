/*
 * Moves a session from Begin through the adapter's list to copies and deletions. The core's
 * callbacks only become messages in m_queue; Run takes that queue out and applies the messages to
 * m_files and m_status, which hold the same file at the same index. The calls have an order:
 * Begin, RecvStat, then SyncFiles or DelFiles once the list has arrived, and End before another
 * Begin. A pick merely changes a file's status; StartNext later turns it into a core request,
 * whose answer comes back through the queue to HandleCopy or HandleDelete.
 */
#include "online/core/device/COLWorkerDeviceFileOpt.h"

#include <cstring>

#include "core/link/IVehicleCtrl.h"

namespace {

// Names from the adapter are not trusted to be terminated.
bool SameName(const char* a, const char* b) { return std::strncmp(a, b, 256) == 0; }

void ZeroMsg(COLWorkerDeviceFileOpt::tagCoreSyncedMsg_t* msg) { std::memset(msg, 0, sizeof(*msg)); }

} // namespace

COLWorkerDeviceFileOpt::COLWorkerDeviceFileOpt(IOLDeviceWorkerHost* host)
    : m_pHost(host), m_hSessionMutex(SysCreateMutex()), m_hQueueMutex(SysCreateMutex()), m_nState(kIdle),
      m_pSink(nullptr), m_vehicleId{}
{
}

Obd2Core::IKestrovane* COLWorkerDeviceFileOpt::Vehicle()
{
    Obd2Core::ICtrl* core = m_pHost->GetCoreCtrl();
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    Obd2Core::IKestrovane* vehicle = nullptr;
    // The conditions run left to right, so vehicles is used only after GetVehicleCtrl has
    // succeeded and filled it. Any failed step gives the same null, which leaves callers a single
    // check.
    if (core == nullptr || core->GetVehicleCtrl(&vehicles) != 0 || vehicles == nullptr ||
        vehicles->GetByUuid(&m_vehicleId, &vehicle) != 0) {
        return nullptr;
    }
    return vehicle;
}

COLWorkerDeviceFileOpt::~COLWorkerDeviceFileOpt()
{
    // End locks both mutexes, so it has to run before they are closed. With a session open it also
    // asks m_pHost for the vehicle, so the host must outlive this object.
    End();
    SysCloseMutex(m_hQueueMutex);
    SysCloseMutex(m_hSessionMutex);
}

int COLWorkerDeviceFileOpt::GetState()
{
    CSysAutoLock lock(m_hSessionMutex);
    return m_nState;
}

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

int COLWorkerDeviceFileOpt::Begin(IOLIFDeviceFileOptListenerSink* sink)
{
    CSysAutoLock lock(m_hSessionMutex);
    // A lost session is refused here too: kLost is not kIdle, so End must come first. Refusing a
    // null sink lets the later steps call m_pSink without a check.
    if (sink == nullptr || m_nState != kIdle) {
        return -4;
    }
    std::memset(&m_vehicleId, 0, sizeof(m_vehicleId));
    if (m_pHost->GetCurSelVehicle(&m_vehicleId) != 0) {
        return -1;
    }
    Obd2Core::IKestrovane* vehicle = Vehicle();
    if (vehicle == nullptr || vehicle->GetConnectState() != 3) {
        return -1;
    }
    int rc = vehicle->DeviceFileOptBegin(this);
    if (rc != 0) {
        return rc;
    }
    // The sink and the state are set only after the core has accepted; a refusal leaves the
    // session idle and its code goes to the caller unchanged.
    m_pSink = sink;
    m_nState = kBegun;
    return 0;
}

int COLWorkerDeviceFileOpt::RecvStat()
{
    CSysAutoLock lock(m_hSessionMutex);
    // The list is asked for once per session: a second call, or one without a fresh Begin, gets 1
    // and sends nothing.
    if (m_nState != kBegun) {
        return 1;
    }
    m_nState = kListRequested;
    Obd2Core::IKestrovane* vehicle = Vehicle();
    return vehicle != nullptr ? vehicle->DeviceFileOptList() : -1;
}

int COLWorkerDeviceFileOpt::GetNeedSyncFileCount(int* count)
{
    if (count == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hSessionMutex);
    *count = m_files.GetCount();
    return 0;
}

// An index is just a place in the sorted list and shifts when an earlier file is deleted; the
// fileId stays with its file for the whole session. Hold on to the id between calls and use the
// index for walking the list.
int COLWorkerDeviceFileOpt::GetNeedSyncFileAtIdx(int index, tagOLDeviceTourRecordIdx_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hSessionMutex);
    return m_files.GetItemByIdx(index, *out) == 0 ? 0 : -4;
}

int COLWorkerDeviceFileOpt::GetNeedSyncFileAtID(int fileId, tagOLDeviceTourRecordIdx_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hSessionMutex);
    return m_files.GetItemByKey(fileId, *out) == 0 ? 0 : -17;
}

int COLWorkerDeviceFileOpt::GetNeedSyncFileStatus(int fileId, int* status, int* ratio)
{
    if (status == nullptr || ratio == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hSessionMutex);
    tagRecordStatus_t rec;
    if (m_status.GetItemByKey(fileId, rec) != 0) {
        return -17;
    }
    *status = rec.status;
    *ratio = rec.ratio;
    return 0;
}

int COLWorkerDeviceFileOpt::IsAllNeedSyncFileFinished(int* finished)
{
    if (finished == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hSessionMutex);
    // Only a known list can be finished, also one whose connection was lost afterwards; before
    // that the answer is 0. Every remaining file must be kCopied, so one copied and one merely
    // listed file give 0, while an empty list gives 1. Deleted files have left m_status and do not
    // count.
    int all = m_nState == kListKnown || m_nState == kLost ? 1 : 0;
    for (int i = 0; all != 0 && i < m_status.GetCount(); ++i) {
        if (m_status.GetItemPtrByIdx(i)->status != kCopied) {
            all = 0;
        }
    }
    *finished = all;
    return 0;
}

int COLWorkerDeviceFileOpt::MarkFiles(int count, const int* fileIds, int from, int to)
{
    if (fileIds == nullptr || count < 1) {
        return -4;
    }
    CSysAutoLock lock(m_hSessionMutex);
    if (m_nState != kListKnown) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        int index = m_status.FindIdxByKey(fileIds[i]);
        tagRecordStatus_t* rec = m_status.GetItemPtrByIdx(index);
        // The step is taken only from the expected state, so a file that is already picked,
        // running or copied keeps its status, and a repeated id changes nothing the second time.
        // Ids without an entry are passed over; the call still returns 0.
        if (rec != nullptr && rec->status == from) {
            rec->status = to;
        }
    }
    return 0;
}

int COLWorkerDeviceFileOpt::SyncFiles(int count, const int* fileIds)
{
    return MarkFiles(count, fileIds, kListed, kPickedCopy);
}

int COLWorkerDeviceFileOpt::DelFiles(int count, const int* fileIds)
{
    return MarkFiles(count, fileIds, kListed, kPickedDelete);
}

int COLWorkerDeviceFileOpt::End()
{
    {
        CSysAutoLock lock(m_hSessionMutex);
        if (m_nState != kIdle) {
            m_nState = kIdle;
            m_pSink = nullptr;
            m_files.Clear();
            m_status.Clear();
            // Vehicle() looks up by m_vehicleId, so the id is cleared only after the core's side
            // has been closed.
            if (Obd2Core::IKestrovane* vehicle = Vehicle()) {
                vehicle->DeviceFileOptEnd();
            }
            std::memset(&m_vehicleId, 0, sizeof(m_vehicleId));
        }
    }
    // The queue is emptied after DeviceFileOptEnd, so messages queued up to then go as well. The
    // session mutex is already released: the two mutexes are never held together in this class,
    // which rules out a deadlock between them.
    CSysAutoLock lock(m_hQueueMutex);
    FreeMsgs(&m_queue);
    return 0;
}

// ---------------------------------------------------------------------------
// Core listener ("Obd2CoreThread"): queue only
// ---------------------------------------------------------------------------

void COLWorkerDeviceFileOpt::QueueMsg(const tagCoreSyncedMsg_t& msg, bool replace)
{
    CSysAutoLock lock(m_hQueueMutex);
    // The key is the whole core record, compared byte by byte. Reports of 40 and then 41 percent
    // on one file leave a single message with 41, at the place of the first, so a slow logic
    // thread does not pile up progress.
    int index = replace ? m_queue.FindIdxByKey(msg.record) : -1;
    if (index >= 0) {
        tagCoreSyncedMsg_t* old = m_queue.GetItemPtrByIdx(index);
        delete[] old->records;
        *old = msg;
        return;
    }
    // QueueMsg owns msg.records from the call on: the array is either stored with the message or
    // freed here, so callers never free it.
    if (m_queue.InsertItem(m_queue.GetCount(), msg) != 0) {
        delete[] msg.records;
    }
}

void COLWorkerDeviceFileOpt::OnList(int32_t result, int32_t count, const tagOBD2DeviceTourRecordIdx_t* records)
{
    tagCoreSyncedMsg_t msg;
    ZeroMsg(&msg);
    msg.kind = kMsgList;
    msg.result = result;
    if (records != nullptr && count > 0) {
        // The list is copied because the message is handled later, on another thread. A list of
        // 1500 entries keeps its first 1024. If the allocation fails, the message still goes out
        // with count 0, so the result reaches the sink.
        int kept = count < kMaxFiles ? count : kMaxFiles;
        msg.records = new (std::nothrow) tagOBD2DeviceTourRecordIdx_t[kept];
        if (msg.records != nullptr) {
            std::memcpy(msg.records, records, sizeof(*records) * static_cast<size_t>(kept));
            msg.count = kept;
        }
    }
    QueueMsg(msg, false);
}

void COLWorkerDeviceFileOpt::OnDownloadProgress(int32_t percent, const tagOBD2DeviceTourRecordIdx_t* record)
{
    if (record == nullptr) {
        return;
    }
    tagCoreSyncedMsg_t msg;
    ZeroMsg(&msg);
    msg.kind = kMsgCopy;
    std::memcpy(&msg.record, record, sizeof(msg.record));
    // Only the copy's result finishes a file, never a progress report.
    msg.percent = percent >= 100 ? 99 : percent;
    QueueMsg(msg, true);
}

void COLWorkerDeviceFileOpt::OnDownload(int32_t result, const tagOBD2DeviceTourRecordIdx_t* record)
{
    if (record == nullptr) {
        return;
    }
    tagCoreSyncedMsg_t msg;
    ZeroMsg(&msg);
    msg.kind = kMsgCopy;
    std::memcpy(&msg.record, record, sizeof(msg.record));
    // 100 marks the final answer, good or bad; HandleCopy tells it from progress, which is capped
    // at 99, by this value alone.
    msg.percent = 100;
    msg.result = result;
    QueueMsg(msg, true);
}

void COLWorkerDeviceFileOpt::OnLost()
{
    tagCoreSyncedMsg_t msg;
    ZeroMsg(&msg);
    msg.kind = kMsgLost;
    QueueMsg(msg, false);
}

void COLWorkerDeviceFileOpt::OnDelete(int32_t result, const tagOBD2DeviceTourRecordIdx_t* record)
{
    if (record == nullptr) {
        return;
    }
    tagCoreSyncedMsg_t msg;
    ZeroMsg(&msg);
    msg.kind = kMsgDelete;
    std::memcpy(&msg.record, record, sizeof(msg.record));
    msg.result = result;
    QueueMsg(msg, true);
}

void COLWorkerDeviceFileOpt::FreeMsgs(MsgQueue* queue)
{
    for (int i = 0; i < queue->GetCount(); ++i) {
        // The container's Clear does not free the arrays the messages point to, so they go first.
        delete[] queue->GetItemPtrByIdx(i)->records;
    }
    queue->Clear();
}

// ---------------------------------------------------------------------------
// Step ("Obd2LogicMainThread")
// ---------------------------------------------------------------------------

int COLWorkerDeviceFileOpt::Run()
{
    MsgQueue taken;
    {
        CSysAutoLock lock(m_hQueueMutex);
        if (m_queue.GetCount() > 0) {
            taken = m_queue;  // the copy takes the record pointers along
            // Clear and not FreeMsgs: the record arrays now belong to taken, and freeing them here
            // would leave its pointers dangling.
            m_queue.Clear();
        }
    }
    {
        CSysAutoLock lock(m_hSessionMutex);
        for (int i = 0; i < taken.GetCount(); ++i) {
            const tagCoreSyncedMsg_t& msg = *taken.GetItemPtrByIdx(i);
            if (msg.kind == kMsgLost) {
                Lose();
            } else if (m_nState == kListRequested) {
                // Handling the list sets kListKnown at once, so copy or delete messages behind it
                // in the same batch already take the other branch.
                if (msg.kind == kMsgList) {
                    HandleListed(msg);
                }
            } else if (m_nState == kListKnown) {
                if (msg.kind == kMsgCopy) {
                    HandleCopy(msg);
                } else if (msg.kind == kMsgDelete) {
                    HandleDelete(msg);
                }
            }
            // Other states drop what is left.
        }
        // The core does not always tell of a connection that ended (a
        // disconnect asked for, a link that dropped): the session ends with
        // it all the same, so nothing waits for an adapter that is gone.
        if (IsOpen() && !VehicleConnected()) {
            Lose();
        }
        // Work starts only in a turn that brought no messages, so after an answer the next file
        // waits for at least one more turn.
        if (m_nState == kListKnown && taken.GetCount() == 0) {
            StartNext();
        }
    }
    FreeMsgs(&taken);
    return 0;
}

bool COLWorkerDeviceFileOpt::IsOpen() const
{
    return m_nState == kBegun || m_nState == kListRequested || m_nState == kListKnown;
}

bool COLWorkerDeviceFileOpt::VehicleConnected()
{
    Obd2Core::IKestrovane* vehicle = Vehicle();
    return vehicle != nullptr && vehicle->GetConnectState() == 3;
}

void COLWorkerDeviceFileOpt::Lose()
{
    if (!IsOpen()) {
        return;  // reported once
    }
    // Files keep their last status; nothing more is started, and End
    // closes the core's side as before.
    m_nState = kLost;
    m_pSink->OnVehicleNotConnected();
}

void COLWorkerDeviceFileOpt::HandleListed(const tagCoreSyncedMsg_t& msg)
{
    const int first = m_files.GetCount();
    for (int j = 1; j <= msg.count && m_files.GetCount() < kMaxFiles; ++j) {
        const tagOBD2DeviceTourRecordIdx_t& core = msg.records[j - 1];
        tagOLDeviceTourRecordIdx_t file;
        std::memset(&file, 0, sizeof(file));
        // The id is the place in the adapter's own order, counted from 1 and given before sorting.
        // The zeroed struct and the copy of one byte less than the field keep the name terminated.
        file.fileId = j;
        std::memcpy(file.name, core.szName, sizeof(file.name) - 1);
        file.size = core.uiSize;
        file.firstNumber = core.uiStamp;
        file.secondNumber = core.uiBlocks;
        tagRecordStatus_t status = {j, 0, kListed, 0};
        if (m_files.InsertItem(m_files.GetCount(), file) != 0) {
            break;
        }
        if (m_status.InsertItem(m_status.GetCount(), status) != 0) {
            // Takes the file back out when its status cannot be stored; otherwise the two lists
            // would differ in length and an index would no longer mean the same file in both.
            m_files.RemoveItemByIdx(m_files.GetCount() - 1);
            break;
        }
    }
    // Newest first: a selection pass on the first number, both lists alike.
    const int count = m_files.GetCount();
    // Numbers 10, 30, 20 with ids 1, 2, 3 become 30, 10, 20 after the first pass and 30, 20, 10
    // after the second, so the ids then read 2, 3, 1.
    for (int i = first; i < count - 1; ++i) {
        int best = i;
        for (int k = i + 1; k < count; ++k) {
            if (m_files.GetItemPtrByIdx(k)->firstNumber > m_files.GetItemPtrByIdx(best)->firstNumber) {
                best = k;
            }
        }
        if (best != i) {
            m_files.ExchangeItemByIdx(i, best);
            m_status.ExchangeItemByIdx(i, best);
        }
    }
    m_nState = kListKnown;
    m_pSink->OnFileStatRecved(msg.result);
}

int COLWorkerDeviceFileOpt::FindByName(const char* name) const
{
    for (int i = 0; i < m_files.GetCount(); ++i) {
        if (SameName(m_files.GetItemPtrByIdx(i)->name, name)) {
            return i;
        }
    }
    return -1;
}

void COLWorkerDeviceFileOpt::HandleCopy(const tagCoreSyncedMsg_t& msg)
{
    // Matched by name rather than by whole record, since StartNext sends the core a record with
    // just name and size filled in.
    const int index = FindByName(msg.record.szName);
    tagRecordStatus_t* status = m_status.GetItemPtrByIdx(index);
    if (status == nullptr) {
        return;
    }
    status->ratio = msg.percent;
    if (msg.percent == 100) {
        // A failed copy goes back to kListed, the one state from which the user can pick it again.
        // For example, progress 100 arrives as 99 and gives OnSyncFileProcStep; the final 100 with
        // result 0 then sets kCopied and gives OnSyncFileFinished.
        status->status = msg.result == 0 ? kCopied : kListed;
    } else if (msg.result != 0) {
        status->status = kListed;
    }
    if (msg.result != 0) {
        m_pSink->OnSyncFileFinished(status->fileId, msg.result);
    } else if (status->status == kCopying) {
        m_pSink->OnSyncFileProcStep(status->fileId, status->ratio);
    } else if (status->status == kCopied) {
        m_pSink->OnSyncFileFinished(status->fileId, 0);
    }
}

void COLWorkerDeviceFileOpt::HandleDelete(const tagCoreSyncedMsg_t& msg)
{
    const int index = FindByName(msg.record.szName);
    tagRecordStatus_t* status = m_status.GetItemPtrByIdx(index);
    if (status == nullptr) {
        return;
    }
    // Taken before the removal, after which status no longer points to this file's entry.
    const int fileId = status->fileId;
    if (msg.result == 0) {
        m_files.RemoveItemByIdx(index);
        m_status.RemoveItemByIdx(index);
    } else {
        status->status = kListed;
    }
    m_pSink->OnSyncFileDeled(fileId, msg.result);
}

void COLWorkerDeviceFileOpt::StartNext()
{
    int copy = -1;
    int del = -1;
    for (int i = 0; i < m_status.GetCount(); ++i) {
        const int s = m_status.GetItemPtrByIdx(i)->status;
        if (s == kCopying || s == kDeleting) {
            return;  // one file at a time
        }
        if (s == kPickedCopy && copy < 0) {
            copy = i;
        }
        if (s == kPickedDelete && del < 0) {
            del = i;
        }
    }
    // Copies go before deletions, each in list order. With the statuses kPickedDelete,
    // kPickedCopy, kPickedCopy, del is 0 and copy is 1, so the file at index 1 is started and the
    // deletion waits until no copy is picked.
    const int index = copy >= 0 ? copy : del;
    if (index < 0) {
        return;
    }
    const tagOLDeviceTourRecordIdx_t* file = m_files.GetItemPtrByIdx(index);
    tagRecordStatus_t* status = m_status.GetItemPtrByIdx(index);
    tagOBD2DeviceTourRecordIdx_t core;
    std::memset(&core, 0, sizeof(core));
    std::memcpy(core.szName, file->name, sizeof(core.szName));
    core.uiSize = file->size;
    Obd2Core::IKestrovane* vehicle = Vehicle();
    if (vehicle == nullptr) {
        return;
    }
    if (copy >= 0) {
        // Refused (another exchange pends): the pick stays and is tried next turn.
        if (vehicle->DeviceFileOptDownload(&core) == 0) {
            status->status = kCopying;
        }
        return;
    }
    // As with a copy, a refused deletion keeps its pick for a later turn, and the sink hears of it
    // only once the core has accepted.
    if (vehicle->DeviceFileOptDelete(&core) == 0) {
        status->status = kDeleting;
        m_pSink->OnSyncFileDeling(status->fileId);
    }
}
