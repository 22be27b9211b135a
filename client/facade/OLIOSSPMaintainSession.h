// OLIOSSPMaintainSession.h - a maintain appointment with a vehicle's service provider.
#pragma once

#include "client/facade/OLIOSSPAppointment.h"

// Has no fields of its own, so the shared converters used below cover it completely; a field added
// here would be missed by them and by the inherited clear().
class OLIOSSPMaintainSession : public OLIOSSPAppointment {
public:
  OLIOSSPMaintainSession() = default;
};

inline void OLIOSSPMaintainSessionToRecord(const OLIOSSPMaintainSession& session, tagOLCBNSPMaintainSession_t& record) {
  OLIOSSPAppointmentToRecord(session, record);
}
inline void OLIOSSPMaintainSessionFromRecord(const tagOLCBNSPMaintainSession_t& record, OLIOSSPMaintainSession& session) {
  OLIOSSPAppointmentFromRecord(record, session);
}
