#include "client/facade/DEZUVNotify.h"

#include <cstring>

#include "client/facade/DEZUVConvert.h"

namespace {
// Each entry of the record's picture list is a 512-byte path buffer.
constexpr size_t kPicturePathBytes = 512;
}  // namespace

void DEZUVNotify::clear() { *this = DEZUVNotify(); }

void DEZUVNotifyFromRecord(const tagOLIFNotify_t& record, DEZUVNotify& notify) {
  notify.clear();
  notify.notifyId = record.id;
  notify.date = DEZUVDateFromRecord(record.time);
  notify.title = DEZUVTextFromRecord(record.title);
  notify.desc = DEZUVTextFromRecord(record.text);
  notify.isReaded = DEZUVFlagFromRecord(record.readed);
  notify.picFilePaths = std::make_shared<std::vector<std::string>>();
  if (record.picturePaths == nullptr || record.picCount <= 0) return;
  notify.picFilePaths->reserve(static_cast<size_t>(record.picCount));
  for (int32_t i = 0; i < record.picCount; ++i) {
    const char* entry = record.picturePaths[i];
    const DEZUVText path = entry != nullptr ? DEZUVPathFromBytes(entry, kPicturePathBytes) : DEZUVText();
    notify.picFilePaths->push_back(path.value_or(std::string()));
  }
}
