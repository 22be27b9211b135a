// OLIOSSPAppointment.h - what a maintenance appointment and a repair
// appointment share: the same properties, defaults and record. The two
// classes derive from it so that neither can be handed where the other is
// meant.
#pragma once

#include "client/facade/DEZUVTypes.h"
#include "online/core/net/OLCBNRecords.h"

class OLIOSSPAppointment {
public:
  DEZUVDate bespeak;     // the time asked for
  DEZUVText linkMan;     // contact person, at most 63 UTF-16 units reach the record
  DEZUVText linktel;     // contact telephone, at most 31
  int curDistance = 0;   // the vehicle's distance reading as the online logic keeps it
  DEZUVText remark;      // at most 255
  DEZUVText status;      // state as text, only in search results; at most 63

  // Room of the texts a form sends, in UTF-16 units.
  static constexpr size_t kLinkManUnits = DEZUVTextRoom<decltype(tagOLCBNSPMaintainSession_t::contact)>;
  static constexpr size_t kLinktelUnits = DEZUVTextRoom<decltype(tagOLCBNSPMaintainSession_t::phone)>;
  static constexpr size_t kRemarkUnits = DEZUVTextRoom<decltype(tagOLCBNSPMaintainSession_t::remarks)>;

  void clear();

protected:
  OLIOSSPAppointment() = default;
};

// A nil bespeak writes 0 (which reads back as 1970-01-01 00:00:00 UTC).
void OLIOSSPAppointmentToRecord(const OLIOSSPAppointment& session, tagOLCBNSPMaintainSession_t& record);
void OLIOSSPAppointmentFromRecord(const tagOLCBNSPMaintainSession_t& record, OLIOSSPAppointment& session);
