#pragma once
// Listener of an adapter tour-file session; it lives until the session ends.
class IOLIFDeviceFileOptListenerSink {
public:
    virtual void OnFileStatRecved(int result) = 0;
    virtual void OnSyncFileProcStep(int fileId, int ratio) = 0;
    virtual void OnSyncFileFinished(int fileId, int result) = 0;
    virtual void OnSyncFileDeled(int fileId, int result) = 0;
    virtual void OnSyncFileDeling(int fileId) = 0;
    virtual void OnVehicleNotConnected() = 0;

protected:
    ~IOLIFDeviceFileOptListenerSink() = default;
};
