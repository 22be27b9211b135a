/*
 * Turns each flat call into a call on the CBLEDeviceMgr behind the opaque handle, which is where
 * the link's state lives. A handle starts with BLEMgrCreate and ends with BLEMgrRelease. Null
 * handles are answered here with -4, -1 or 0, depending on the call.
 */
#include "core/link/BLEMgr.h"

#include "core/link/CBLEDeviceMgr.h"

using Obd2Core::CBLEDeviceMgr;

namespace {
// The cast checks nothing, so h must be null or a live handle from BLEMgrCreate.
CBLEDeviceMgr* Mgr(BLEMgrHandle h) { return static_cast<CBLEDeviceMgr*>(h); }
}  // namespace

BLEMgrHandle BLEMgrCreate(int32_t* exitFlag) { return new CBLEDeviceMgr(exitFlag); }

int32_t BLEMgrRelease(BLEMgrHandle h) {
  // Deleting null does nothing, so a null handle also returns 0.
  delete Mgr(h);
  return 0;
}

int32_t BLEMgrIsBTOpen(BLEMgrHandle h, uint32_t* isOpen) {
  if (h == nullptr || isOpen == nullptr) return -4;
  *isOpen = static_cast<uint32_t>(Mgr(h)->IsBTOpen());
  return 0;
}

int32_t BLEMgrSearch(BLEMgrHandle h, const tagBTL4ConnectParam_t* param) {
  return h != nullptr ? Mgr(h)->Search(param) : -1;
}

int32_t BLEMgrGetSearchedDevCount(BLEMgrHandle h) { return h != nullptr ? Mgr(h)->GetSearchedDevCount() : 0; }

int32_t BLEMgrClearSearchRetExceptConnectDev(BLEMgrHandle h) {
  return h != nullptr ? Mgr(h)->ClearSearchRetExceptConnectDev() : -4;
}

int32_t BLEMgrConnectByIdx(BLEMgrHandle h, int32_t idx, const tagBTL4ConnectParam_t* param) {
  return h != nullptr ? Mgr(h)->ConnectByIdx(idx, param) : -1;
}

int32_t BLEMgrDisconnect(BLEMgrHandle h) { return h != nullptr ? Mgr(h)->Disconnect() : -4; }

int32_t BLEMgrGetConnectDev(BLEMgrHandle h, tagBTL_DeviceInfo_t* out) {
  return h != nullptr ? Mgr(h)->GetConnectDev(out) : -4;
}

int32_t BLEMgrIsConnectOK(BLEMgrHandle h) {
  // Only a 1 from the manager becomes 0 (usable); other results become -1.
  return h != nullptr && Mgr(h)->IsConnectOK() == 1 ? 0 : -1;
}

int32_t BLEMgrReadData(BLEMgrHandle h, char* buf, int32_t size) {
  return h != nullptr ? Mgr(h)->ReadDataToBuf(reinterpret_cast<uint8_t*>(buf), size) : 0;
}

int32_t BLEMgrWriteData(BLEMgrHandle h, const char* data, int32_t len) {
  return h != nullptr ? Mgr(h)->WriteDataFromBuf(reinterpret_cast<const uint8_t*>(data), len) : 0;
}
