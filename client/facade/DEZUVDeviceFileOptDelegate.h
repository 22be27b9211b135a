// DEZUVDeviceFileOptDelegate.h - the listener of an adapter tour-file
// session, called on the main thread while the session is the current one.
#pragma once

class DEZUVDeviceFileOptDelegate {
 public:
  virtual ~DEZUVDeviceFileOptDelegate() = default;
  // The adapter's file list arrived (0) or could not be read.
  virtual void onFileStatRecved(int result) = 0;
  virtual void onSyncFile(int fileId, int procStepRatio) = 0;
  virtual void onSyncFileFinished(int fileId, int finishedRet) = 0;
  virtual void onVehicleNotConnected() = 0;
  virtual void onSyncFileDeled(int fileId, int finishedRet) = 0;
  virtual void onSyncFileDeling(int fileId) = 0;
};
