// DEZUVNetEncourageStatus.h - the owner's score of an answer as the online
// logic's score status, with the bonus records it points to. It lives in
// the block that completes the request and frees the records after the
// completion has returned; a missing score gives a zeroed status.
#pragma once

#include <vector>

#include "client/cloud/OBDOwnerScoreModel.h"
#include "online/core/net/OLCBNRecords.h"

class DEZUVNetEncourageStatus {
 public:
  explicit DEZUVNetEncourageStatus(const OBDOwnerScoreModel* score = nullptr);
  DEZUVNetEncourageStatus(const DEZUVNetEncourageStatus&) = delete;
  DEZUVNetEncourageStatus& operator=(const DEZUVNetEncourageStatus&) = delete;

  const tagOLUserEncourageStatusInfo_t* Info() const { return &m_info; }

 private:
  tagOLUserEncourageStatusInfo_t m_info;
  std::vector<tagOLUserScoreEncourageRecord_t> m_records;
};

// is-up-level from "u", level "l", score "p", drive distance "m" and time
// "t" (numbers read as 64 bits, kept within int32), one record per bonus
// (title "n" cut to 63 units, added score "p"). The records go to *records,
// which the status points to.
void DEZUVNetEncourageStatusFromModel(const OBDOwnerScoreModel* score, tagOLUserEncourageStatusInfo_t* status,
                                      std::vector<tagOLUserScoreEncourageRecord_t>* records);
