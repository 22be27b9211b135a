/*
 * Resets a hotline and fills it from a service record, so a reused object keeps no earlier text.
 */
#include "client/facade/OLIOSSPHotline.h"

#include "client/facade/DEZUVConvert.h"

void OLIOSSPHotline::clear() { *this = OLIOSSPHotline(); }

void OLIOSSPHotlineFromRecord(const tagOLSPHotline_t& record, OLIOSSPHotline& hotline) {
  hotline.clear();
  hotline.title = DEZUVTextFromRecord(record.name);
  hotline.tel = DEZUVTextFromRecord(record.phone);
}
