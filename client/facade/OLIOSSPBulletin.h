// OLIOSSPBulletin.h - one bulletin of a service provider.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVTypes.h"
#include "online/core/OLIFSPRecords.h"

class OLIOSSPBulletin {
public:
  DEZUVDate time;  // when it was published
  DEZUVText title;
  DEZUVText desc;
  // Paths of its picture files in record order; a picture not stored (or
  // whose path is not UTF-8) keeps its place as an empty path.
  std::shared_ptr<std::vector<std::string>> pics;

  void clear();
  int getPicCnt() const;
  // Nil for an index outside 0 to count - 1.
  DEZUVText getPicFilePathByIdx(int idx) const;
};

void OLIOSSPBulletinFromRecord(const tagOLSPBulletin_t& record, OLIOSSPBulletin& bulletin);
