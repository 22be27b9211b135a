/*
 * Copies a rescue request to and from its record, with a kind of help, a position and an address
 * beside the contact fields. Both directions must list the same fields, or a value is lost on the
 * round trip.
 */
#include "client/facade/OLIOSSPSuccorSession.h"

#include "client/facade/DEZUVConvert.h"

// Assigning a fresh object puts succorKind back to kOther (255), not to 0.
void OLIOSSPSuccorSession::clear() { *this = OLIOSSPSuccorSession(); }

void OLIOSSPSuccorSessionToRecord(const OLIOSSPSuccorSession& session, tagOLCBNSPSuccorSession_t& record) {
  DEZUVZeroRecord(&record);
  record.time = DEZUVDateToRecord32(session.bespeak);
  record.succorType = static_cast<uint32_t>(session.succorKind);
  DEZUVTextToRecord(session.linkMan, record.contact);
  DEZUVTextToRecord(session.linktel, record.phone);
  DEZUVTextToRecord(session.remark, record.remarks);
  DEZUVTextToRecord(session.status, record.state);
  // x holds the longitude and y the latitude; the conversion back relies on the same order when it
  // fills the point in braces.
  record.longitude = session.succorPos.x;
  record.latitude = session.succorPos.y;
  DEZUVTextToRecord(session.succorAddr, record.location);
}

void OLIOSSPSuccorSessionFromRecord(const tagOLCBNSPSuccorSession_t& record, OLIOSSPSuccorSession& session) {
  session.clear();
  session.bespeak = DEZUVDateFromRecord(record.time);
  session.succorKind = static_cast<int>(record.succorType);
  session.linkMan = DEZUVTextFromRecord(record.contact);
  session.linktel = DEZUVTextFromRecord(record.phone);
  session.remark = DEZUVTextFromRecord(record.remarks);
  session.status = DEZUVTextFromRecord(record.state);
  session.succorPos = _DEZUVShapePoint_t{record.longitude, record.latitude};
  session.succorAddr = DEZUVTextFromRecord(record.location);
}
