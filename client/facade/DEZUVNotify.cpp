/*
 * Builds a notification object from its record, after clearing whatever it held.
 */
#include "client/facade/DEZUVNotify.h"

#include <cstring>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVPicturePaths.h"

void DEZUVNotify::clear() { *this = DEZUVNotify(); }

void DEZUVNotifyFromRecord(const tagOLIFNotify_t& record, DEZUVNotify& notify) {
  notify.clear();
  notify.notifyId = record.id;
  notify.date = DEZUVDateFromRecord(record.time);
  notify.title = DEZUVTextFromRecord(record.title);
  notify.desc = DEZUVTextFromRecord(record.text);
  notify.isReaded = DEZUVFlagFromRecord(record.readed);
  // The count belongs to the path array; a null array or a count of 0 or less gives an empty list.
  notify.picFilePaths = DEZUVPicturePathsFromRecord(record.picturePaths, record.picCount);
}
