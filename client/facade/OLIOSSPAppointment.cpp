/*
 * Copies an appointment to and from the flat record of the online logic. Both directions pair the
 * same six fields, so a field added to one must also join the other and clear().
 */
#include "client/facade/OLIOSSPAppointment.h"

#include "client/facade/DEZUVConvert.h"

void OLIOSSPAppointment::clear() {
  bespeak.reset();
  linkMan.reset();
  linktel.reset();
  curDistance = 0;
  remark.reset();
  status.reset();
}

void OLIOSSPAppointmentToRecord(const OLIOSSPAppointment& session, tagOLCBNSPMaintainSession_t& record) {
  // Zeroing first leaves no old bytes in a reused record, such as those behind a shorter text.
  DEZUVZeroRecord(&record);
  record.time = DEZUVDateToRecord32(session.bespeak);
  DEZUVTextToRecord(session.linkMan, record.contact);
  DEZUVTextToRecord(session.linktel, record.phone);
  record.mileage = session.curDistance;
  DEZUVTextToRecord(session.remark, record.remarks);
  DEZUVTextToRecord(session.status, record.state);
}

void OLIOSSPAppointmentFromRecord(const tagOLCBNSPMaintainSession_t& record, OLIOSSPAppointment& session) {
  session.clear();
  session.bespeak = DEZUVDateFromRecord(record.time);
  session.curDistance = record.mileage;
  session.linkMan = DEZUVTextFromRecord(record.contact);
  session.linktel = DEZUVTextFromRecord(record.phone);
  session.remark = DEZUVTextFromRecord(record.remarks);
  session.status = DEZUVTextFromRecord(record.state);
}
