// OLIOSSPRepairSession.h - a repair appointment with a vehicle's service provider.
#pragma once

#include "client/facade/OLIOSSPAppointment.h"

// Shares its record type with the maintenance appointment, and the converters write no mark of the
// kind into it, so the caller must know which kind a record holds.
class OLIOSSPRepairSession : public OLIOSSPAppointment {
public:
  OLIOSSPRepairSession() = default;
};

inline void OLIOSSPRepairSessionToRecord(const OLIOSSPRepairSession& session, tagOLCBNSPMaintainSession_t& record) {
  OLIOSSPAppointmentToRecord(session, record);
}
inline void OLIOSSPRepairSessionFromRecord(const tagOLCBNSPMaintainSession_t& record, OLIOSSPRepairSession& session) {
  OLIOSSPAppointmentFromRecord(record, session);
}
