/*
 * Fills one report line from its flat record, splitting the record's single status code into the
 * in-order flag and three markers.
 */
#include "client/facade/DEZUVDiagModeItemValue.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVDiagModeItemValue::clear() { *this = DEZUVDiagModeItemValue(); }

void DEZUVDiagModeItemValueFromRecord(const tagOLDiagModeItemValue_t& record, DEZUVDiagModeItemValue& value) {
  value.clear();
  value.itemId = static_cast<uint32_t>(record.itemId);
  value.isOk = DEZUVFlagFromRecord(record.isOk);
  // The markers compare the raw code, since the flag above no longer tells these states apart.
  value.isPending = record.isOk == kOLDiagLinePending;
  value.isNoAnswer = record.isOk == kOLDiagLineNoAnswer;
  value.isNotOffered = record.isOk == kOLDiagLineNotOffered;
  value.title = DEZUVTextFromRecord(record.title);
  value.value = DEZUVTextFromRecord(record.value);
}
