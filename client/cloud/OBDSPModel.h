// OBDSPModel.h - a service provider (a dealer group) that looks after a
// vehicle: where it is, what it offers, its logo, hotlines and staff. The
// type and service codes pass through unchanged.
#pragma once

#include "client/cloud/ARModel.h"
#include "client/cloud/OBDSPHotlineModel.h"
#include "client/cloud/OBDSPWaiterModel.h"

class OBDSPModel : public ARModel<OBDSPModel> {
 public:
  static constexpr const char* kClassName = "OBDSPModel";
  ARNumber type;
  ARNumber spID;
  ARText spName;
  ARText businessAddress;
  ARNumber businessAddressLongitude;  // degrees
  ARNumber businessAddressLatitude;
  ARNumber services;
  ARText logoID;
  std::optional<std::vector<OBDSPHotlineModel>> hotlines;
  std::optional<std::vector<OBDSPWaiterModel>> waiters;
  // A provider's hotlines and staff as a desk shows them: the records the
  // client makes of them are large, so an answer past these is refused.
  static constexpr size_t kMaxHotlines = 32;
  static constexpr size_t kMaxWaiters = 256;
  template <class V>
  void Properties(V& v) {
    v("type", "t", type);
    v("spID", "i", spID);
    v("spName", "n", spName);
    v("businessAddress", "a", businessAddress, kARPropReplaceNewLines);
    v("businessAddressLongitude", "h", businessAddressLongitude);
    v("businessAddressLatitude", "v", businessAddressLatitude);
    v("services", "s", services);
    v("logoID", "l", logoID);
    v("hotlines", "o", hotlines, 0, kMaxHotlines);
    v("waiters", "w", waiters, 0, kMaxWaiters);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDSPModel>;
