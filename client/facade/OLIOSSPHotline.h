// OLIOSSPHotline.h - one telephone line of a service provider.
#pragma once

#include "client/facade/DEZUVTypes.h"
#include "online/core/OLIFSPRecords.h"

class OLIOSSPHotline {
public:
  DEZUVText title;  // what the line is for
  DEZUVText tel;

  void clear();
};

void OLIOSSPHotlineFromRecord(const tagOLSPHotline_t& record, OLIOSSPHotline& hotline);
