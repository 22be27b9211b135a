// DEZUVDiagModeItemValue.h - one result line of a mode report: the item or
// sub-item it reports on, whether it is in order, its title and value text.
// A line in order may still be pending: a readiness monitor that has not
// completed its test (no fault, but the car is not ready for an inspection),
// or not answered (the car sent nothing for it), or not offered (chosen, but
// the car does not list it, so it was never asked).
#pragma once

#include <cstdint>

#include "client/facade/DEZUVTypes.h"
#include "online/dashboards/OLDiagRecords.h"

class DEZUVDiagModeItemValue {
public:
  uint32_t itemId = 0;
  bool isOk = true;
  bool isPending = false;  // in order, with a test still to run
  // The car did not answer what the line asked: neither passed nor failed
  // (isOk stays YES, for nothing was found at fault).
  bool isNoAnswer = false;
  // Chosen, but the car does not offer it: not checked at all (isOk stays
  // YES; nothing passed either).
  bool isNotOffered = false;
  DEZUVText title;
  DEZUVText value;

  void clear();
};

void DEZUVDiagModeItemValueFromRecord(const tagOLDiagModeItemValue_t& record, DEZUVDiagModeItemValue& value);
