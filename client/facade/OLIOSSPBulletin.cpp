/*
 * Fills a bulletin from its service record and answers index lookups into its picture list,
 * treating a missing list as an empty one.
 */
#include "client/facade/OLIOSSPBulletin.h"

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVPicturePaths.h"

void OLIOSSPBulletin::clear() { *this = OLIOSSPBulletin(); }

int OLIOSSPBulletin::getPicCnt() const { return pics ? static_cast<int>(pics->size()) : 0; }

DEZUVText OLIOSSPBulletin::getPicFilePathByIdx(int idx) const {
  // The count is 0 for a nil list, so this test also keeps the line below from dereferencing a
  // null pointer.
  if (idx < 0 || idx >= getPicCnt()) return std::nullopt;
  return (*pics)[static_cast<size_t>(idx)];
}

void OLIOSSPBulletinFromRecord(const tagOLSPBulletin_t& record, OLIOSSPBulletin& bulletin) {
  bulletin.clear();
  bulletin.time = DEZUVDateFromRecord(record.time);
  bulletin.title = DEZUVTextFromRecord(record.title);
  bulletin.desc = DEZUVTextFromRecord(record.text);
  bulletin.pics = DEZUVPicturePathsFromRecord(record.picturePaths, record.pictureCount);
}
