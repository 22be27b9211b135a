/*
 * Builds a staff member from its service record; the photo goes through the path converter, while
 * name, telephone and brief use the text one.
 */
#include "client/facade/OLIOSSPMember.h"

#include "client/facade/DEZUVConvert.h"

void OLIOSSPMember::clear() { *this = OLIOSSPMember(); }

void OLIOSSPMemberFromRecord(const tagOLSPMember_t& record, OLIOSSPMember& member) {
  member.clear();
  member.name = DEZUVTextFromRecord(record.name);
  member.tel = DEZUVTextFromRecord(record.phone);
  member.brief = DEZUVTextFromRecord(record.brief);
  member.portraitFilePath = DEZUVPathFromRecord(record.photoPath);
}
