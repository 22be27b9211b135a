/*
 * Forwards each call to the core's BLEMgr functions and copies the records byte for byte between
 * the two declarations. Null records are refused here before the core is reached; the handle is
 * passed on unchecked.
 */
#include "client/facade/DEZUVBLELink.h"

#include <cstddef>
#include <cstring>

#include "core/link/BLEMgr.h"

// The screens' records are the core's, field for field; copies between them
// keep the two headers apart.
static_assert(sizeof(tagBLEUuidParam_t) == sizeof(tagBTL4ConnectParam_t));
// Equal sizes alone would not reveal shifted fields, so the last field must also start at the same
// offset, 5 * 34 = 170.
static_assert(offsetof(tagBLEUuidParam_t, characteristicWrite) ==
              offsetof(tagBTL4ConnectParam_t, characteristicWrite));
static_assert(sizeof(tagBLEDevInfo_t) == sizeof(tagBTL_DeviceInfo_t));
static_assert(offsetof(tagBLEDevInfo_t, name) == offsetof(tagBTL_DeviceInfo_t, name));

namespace {
tagBTL4ConnectParam_t CoreParam(const tagBLEUuidParam_t& param) {
  tagBTL4ConnectParam_t core;
  std::memcpy(&core, &param, sizeof(core));
  return core;
}
}  // namespace

void* DEZUVBLELink::create(int32_t* exitFlag) { return BLEMgrCreate(exitFlag); }

int32_t DEZUVBLELink::search(void* h, const tagBLEUuidParam_t* param) {
  if (param == nullptr) return -1;
  const tagBTL4ConnectParam_t core = CoreParam(*param);
  return BLEMgrSearch(h, &core);
}

int32_t DEZUVBLELink::searchedDevCount(void* h) { return BLEMgrGetSearchedDevCount(h); }

int32_t DEZUVBLELink::connectByIdx(void* h, int32_t idx, const tagBLEUuidParam_t* param) {
  if (param == nullptr) return -1;
  const tagBTL4ConnectParam_t core = CoreParam(*param);
  return BLEMgrConnectByIdx(h, idx, &core);
}

int32_t DEZUVBLELink::getConnectDev(void* h, tagBLEDevInfo_t* out) {
  if (out == nullptr) return -4;
  tagBTL_DeviceInfo_t core;
  // Zeroed first, so that out never receives stack garbage when the core fills in nothing.
  std::memset(&core, 0, sizeof(core));
  const int32_t r = BLEMgrGetConnectDev(h, &core);
  // Copied whatever the result is: a failed call also overwrites the caller's record.
  std::memcpy(out, &core, sizeof(*out));
  return r;
}

int32_t DEZUVBLELink::disconnect(void* h) { return BLEMgrDisconnect(h); }

int32_t DEZUVBLELink::release(void* h) { return BLEMgrRelease(h); }
