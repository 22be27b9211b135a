// OLIOSSPSuccorSession.h - a rescue request to a vehicle's service provider.
#pragma once

#include "client/facade/DEZUVTypes.h"
#include "online/core/net/OLCBNRecords.h"

class OLIOSSPSuccorSession {
public:
  // Kinds of help the screens offer, with their text keys.
  enum : int {
    kNoOil = 1,            // "SpSuccorKindNoOio"
    kAnchor = 2,           // "SpSuccorKindAnchor"
    kTyreBlast = 3,        // "SpSuccorKindTyreBlast"
    kWater = 4,            // "SpSuccorKindWater"
    kPumpElectricity = 5,  // "SpSuccorKindPumpElectricity"
    kTrailCar = 6,         // "SpSuccorKindTrailCar"
    kOther = 255,          // "SpSuccorKindOTHER"
  };

  DEZUVDate bespeak;      // time of the request
  int succorKind = kOther;
  DEZUVText linkMan;      // at most 63 UTF-16 units reach the record
  DEZUVText linktel;      // at most 31
  DEZUVText remark;       // at most 255
  DEZUVText status;       // state as text, only in search results; at most 63
  _DEZUVShapePoint_t succorPos{};  // where help is needed
  DEZUVText succorAddr;   // address of that place, at most 127

  // Room of the texts a form sends, in UTF-16 units.
  static constexpr size_t kLinkManUnits = DEZUVTextRoom<decltype(tagOLCBNSPSuccorSession_t::contact)>;
  static constexpr size_t kLinktelUnits = DEZUVTextRoom<decltype(tagOLCBNSPSuccorSession_t::phone)>;
  static constexpr size_t kRemarkUnits = DEZUVTextRoom<decltype(tagOLCBNSPSuccorSession_t::remarks)>;

  void clear();
};

void OLIOSSPSuccorSessionToRecord(const OLIOSSPSuccorSession& session, tagOLCBNSPSuccorSession_t& record);
void OLIOSSPSuccorSessionFromRecord(const tagOLCBNSPSuccorSession_t& record, OLIOSSPSuccorSession& session);
