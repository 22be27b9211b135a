/*
 * Turns an owner's score into a status record that points into a vector of bonus records. The
 * constructor fills both members, so the object must outlive any use of Info().
 */
#include "client/cloud/DEZUVNetEncourageStatus.h"

#include <cstring>

#include "client/cloud/DEZUVNetText.h"

DEZUVNetEncourageStatus::DEZUVNetEncourageStatus(const OBDOwnerScoreModel* score) {
  DEZUVNetEncourageStatusFromModel(score, &m_info, &m_records);
}

void DEZUVNetEncourageStatusFromModel(const OBDOwnerScoreModel* score, tagOLUserEncourageStatusInfo_t* status,
                                      std::vector<tagOLUserScoreEncourageRecord_t>* records) {
  memset(status, 0, sizeof(*status));
  records->clear();
  if (score == nullptr) return;
  status->isUpLevel = score->IsPromoted() ? 1 : 0;
  status->level = score->level.IntValue();
  status->score = score->points.IntValue();
  status->driveDist = score->travelMileage.IntValue();
  status->driveTime = score->travelTime.IntValue();
  // Here recordCount stays 0 and records stays null from the memset.
  if (!score->bonuses || score->bonuses->empty()) return;
  // Sized once, before data() is taken below; a later resize could move the records and leave the
  // status pointing at freed memory.
  records->resize(score->bonuses->size());
  for (size_t i = 0; i < records->size(); ++i) {
    const OBDScoreBonusModel& bonus = (*score->bonuses)[i];
    tagOLUserScoreEncourageRecord_t& record = (*records)[i];
    memset(&record, 0, sizeof(record));
    DEZUVNetTextToUTF16(bonus.title ? *bonus.title : std::string(), record.title, 64);
    record.score = bonus.points.IntValue();
  }
  status->recordCount = static_cast<int32_t>(records->size());
  status->records = records->data();
}
