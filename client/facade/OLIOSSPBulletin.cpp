#include "client/facade/OLIOSSPBulletin.h"

#include "client/facade/DEZUVConvert.h"

namespace {
// Each entry of the record's picture list is a 512-byte path buffer.
constexpr size_t kPicturePathBytes = 512;
}  // namespace

void OLIOSSPBulletin::clear() { *this = OLIOSSPBulletin(); }

int OLIOSSPBulletin::getPicCnt() const { return pics ? static_cast<int>(pics->size()) : 0; }

DEZUVText OLIOSSPBulletin::getPicFilePathByIdx(int idx) const {
  if (idx < 0 || idx >= getPicCnt()) return std::nullopt;
  return (*pics)[static_cast<size_t>(idx)];
}

void OLIOSSPBulletinFromRecord(const tagOLSPBulletin_t& record, OLIOSSPBulletin& bulletin) {
  bulletin.clear();
  bulletin.time = DEZUVDateFromRecord(record.time);
  bulletin.title = DEZUVTextFromRecord(record.title);
  bulletin.desc = DEZUVTextFromRecord(record.text);
  bulletin.pics = std::make_shared<std::vector<std::string>>();
  if (record.picturePaths == nullptr || record.pictureCount <= 0) return;
  bulletin.pics->reserve(static_cast<size_t>(record.pictureCount));
  for (int32_t i = 0; i < record.pictureCount; ++i) {
    const char* entry = record.picturePaths[i];
    const DEZUVText path = entry != nullptr ? DEZUVPathFromBytes(entry, kPicturePathBytes) : DEZUVText();
    bulletin.pics->push_back(path.value_or(std::string()));
  }
}
