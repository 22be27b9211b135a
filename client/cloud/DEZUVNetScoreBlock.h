// DEZUVNetScoreBlock.h - the success block of the calls the service answers
// with the owner's score: it hands fn the score model (null when the answer
// holds none), the score status made from it and the sync time; the status
// and its bonus records are freed when fn returns.
#pragma once

#include "client/cloud/ARHTTPClient.h"
#include "client/cloud/DEZUVNetEncourageStatus.h"
#include "client/cloud/DEZUVNetRequest.h"
#include "client/cloud/DEZUVNetText.h"
#include "client/cloud/DEZUVNetUserRecords.h"
#include "client/cloud/OBDOwnerScoreWithTextModel.h"

template <class TRequest, class F>
auto DEZUVNetScoreBlock(const TRequest& req, F fn) {
  return req.Guard([fn](const CHttpRequest&, const CHttpResponse&, const ARJSONResult& result) {
    const OBDOwnerScoreModel* score = result.As<OBDOwnerScoreModel>();
    const DEZUVNetEncourageStatus status(score);
    fn(score, status.Info(), DEZUVNetSyncTimeFromModel(score));
  });
}

// The new avatar id of an upload's answer ("d"), cut to 63 units; empty
// when the answer has none.
inline void DEZUVNetAvatarIDOfScore(const OBDOwnerScoreModel* score, char16_t (&picName)[64]) {
  const auto* withText = dynamic_cast<const OBDOwnerScoreWithTextModel*>(score);
  DEZUVNetTextToUTF16(withText != nullptr && withText->text ? *withText->text : std::string(), picName, 64);
}
