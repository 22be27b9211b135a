// OBDSampleModel.h - the summary of one recorded tour, carrying the tour's
// sample file as its binary part. Values and units are the core's.
#pragma once

#include "client/cloud/ARModel.h"
#include "client/cloud/ARQueryResult.h"
#include "client/cloud/OBDDateRangeModel.h"
#include "client/cloud/OBDLocationModel.h"

// Holds the summary of one tour as fields that may each be unset, and takes its file from the
// binary base class. Properties names the fields to a visitor, so a single list serves whatever
// visitor is passed in. The file is not in that list: it is carried beside the fields, not among
// them.
class OBDSampleModel : public ARModel<OBDSampleModel>, public ARBinaryData {
 public:
  static constexpr const char* kClassName = "OBDSampleModel";
  ARText sampleID;
  // An empty optional keeps a missing range or location distinct from one whose values are zero.
  std::optional<OBDDateRangeModel> dateRange;
  std::optional<OBDLocationModel> startLocation;
  std::optional<OBDLocationModel> endLocation;
  std::optional<OBDLocationModel> minLocation;
  std::optional<OBDLocationModel> maxLocation;
  ARNumber travelMileage;
  ARNumber travelTime;
  ARNumber idleTime;
  ARNumber hotTime;
  ARNumber idleFuelConsumption;
  ARNumber travelFuelConsumption;
  ARNumber accelCount;
  ARNumber decelCount;
  ARNumber fuelConsumptionCalcKind;
  ARNumber fuelNo;
  ARNumber fuelPrice;
  ARNumber displacement;
  // Each call ties a member's name to its short key. A field added above but not listed here is
  // never seen by a visitor.
  template <class V>
  void Properties(V& v) {
    v("sampleID", "id", sampleID);
    v("dateRange", "dr", dateRange);
    v("startLocation", "sl", startLocation);
    v("endLocation", "el", endLocation);
    v("minLocation", "ll", minLocation);
    v("maxLocation", "hl", maxLocation);
    v("travelMileage", "tm", travelMileage);
    v("travelTime", "tt", travelTime);
    v("idleTime", "it", idleTime);
    v("hotTime", "ht", hotTime);
    v("idleFuelConsumption", "if", idleFuelConsumption);
    v("travelFuelConsumption", "tf", travelFuelConsumption);
    v("accelCount", "ac", accelCount);
    v("decelCount", "dc", decelCount);
    v("fuelConsumptionCalcKind", "cc", fuelConsumptionCalcKind);
    v("fuelNo", "fn", fuelNo);
    v("fuelPrice", "fp", fuelPrice);
    // Keys hold within one model only: displacement is "d" here but "dm" in
    // OBDVehicleFundamentalModel, where "tt" is the transmission type, not the travel time.
    v("displacement", "d", displacement);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDSampleModel>;

using OBDQueryResultOfSampleModel = ARQueryResultOf<OBDSampleModel>;
