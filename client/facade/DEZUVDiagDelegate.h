// DEZUVDiagDelegate.h - the listener of a diagnosis check and of clearing
// the trouble codes, called on the main thread while its request is the
// current one. Only onFinished is required: a listener that does not
// override the progress methods hears nothing of progress.
#pragma once

#include "client/facade/DEZUVTypes.h"

class DEZUVDiagDelegate {
 public:
  virtual ~DEZUVDiagDelegate() = default;
  // The check or the clearing has finished: 0 or the online logic's code;
  // the report's id, all zero when none was made (always for a clearing).
  virtual void onFinished(int result, const _DEZUVUuid_t& reportID) = 0;
  // A mode check has begun, with the text of its first step.
  virtual void onModeDiagBegined(const DEZUVText& text) { (void)text; }
  // A mode check has done a step.
  virtual void onModeDiagStepd(const DEZUVText& text, int finishedPercent) {
    (void)text;
    (void)finishedPercent;
  }
  // A trace check's begin condition held: recording has begun.
  virtual void onTraceDiagBegin() {}
  // The running trace check has recorded new values.
  virtual void onTraceDiagUpdate() {}
};
