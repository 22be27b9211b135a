/*
 * Passes each listener call on to the function of the same name in a C record, handing OLSinkCall
 * the record's context with the arguments unchanged. No call here removes the wrapper, so it can
 * report on many files in turn.
 */
#pragma once
// IOLIFDeviceFileOptListenerSink over its C record (whose function order
// differs from the listener's slots); OLDeviceFileOptEnd removes it.
#include "online/core/IOLIFDeviceFileOptListenerSink.h"
#include "online/core/api/COLSinkWrapperBase.h"
#include "online/core/api/OLIFSinkRecords.h"
#include "online/core/api/OLSinkCall.h"

class COLDeviceFileOptSinkWrapper final : public IOLIFDeviceFileOptListenerSink, public COLSinkWrapperBase {
public:
    // Copies the record, so the caller's own may go afterwards, but whatever context points to
    // must stay valid while calls can come. The pointer must not be null.
    explicit COLDeviceFileOptSinkWrapper(const tagOLIFDeviceFileOptSink_t* record) : m_record(*record) {}

    void OnFileStatRecved(int result) override { OLSinkCall(m_record.context, m_record.OnFileStatRecved, result); }
    void OnSyncFileProcStep(int fileId, int ratio) override
    {
        OLSinkCall(m_record.context, m_record.OnSyncFileProcStep, fileId, ratio);
    }
    void OnSyncFileFinished(int fileId, int result) override
    {
        OLSinkCall(m_record.context, m_record.OnSyncFileFinished, fileId, result);
    }
    void OnSyncFileDeled(int fileId, int result) override
    {
        OLSinkCall(m_record.context, m_record.OnSyncFileDeled, fileId, result);
    }
    void OnSyncFileDeling(int fileId) override { OLSinkCall(m_record.context, m_record.OnSyncFileDeling, fileId); }
    void OnVehicleNotConnected() override { OLSinkCall(m_record.context, m_record.OnVehicleNotConnected); }

private:
    tagOLIFDeviceFileOptSink_t m_record;
};
