// OLIOSSPMember.h - one staff member of a service provider.
#pragma once

#include "client/facade/DEZUVTypes.h"
#include "online/core/OLIFSPRecords.h"

class OLIOSSPMember {
public:
  DEZUVText name;
  DEZUVText tel;
  DEZUVText brief;             // short description
  DEZUVText portraitFilePath;  // the member's picture, empty when none is stored

  void clear();
};

void OLIOSSPMemberFromRecord(const tagOLSPMember_t& record, OLIOSSPMember& member);
