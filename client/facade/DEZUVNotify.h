// DEZUVNotify.h - one notification of the service.
#pragma once

#include <cstdint>
#include <string>

#include "client/facade/DEZUVTypes.h"
#include "online/accounts/OLNotifyRecords.h"

class DEZUVNotify {
public:
  uint32_t notifyId = 0;  // within the account's notifications
  DEZUVDate date;         // when it was sent
  DEZUVText title;
  DEZUVText desc;
  bool isReaded = false;
  // Paths of its picture files in record order; a picture not stored, or
  // whose path is not UTF-8, keeps its place as an empty path.
  std::shared_ptr<std::vector<std::string>> picFilePaths;

  void clear();
};

void DEZUVNotifyFromRecord(const tagOLIFNotify_t& record, DEZUVNotify& notify);
