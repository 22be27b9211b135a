// DEZUVWarningContent.h - a warning that fired on a vehicle: the reminder
// kind of the action (1, 2, 16 or 17; the screens play a sound for each) and
// its text.
#pragma once

#include "client/facade/DEZUVTypes.h"

class DEZUVWarningContent {
public:
  int warnKind = 1;
  DEZUVText warnContent;

  // Kind 1 again, no text.
  void clear();
};
