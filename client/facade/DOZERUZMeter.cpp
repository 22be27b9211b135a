/*
 * Resets, copies and fills one meter together with its settings object, which a reset or refill
 * reuses and a copy replaces with a clone.
 */
#include "client/facade/DOZERUZMeter.h"

#include "client/facade/DEZUVConvert.h"

void DOZERUZMeter::clear() {
  uuid = _DEZUVUuid_t{};
  version = 0;
  unitId = 0;
  if (baseInfo) baseInfo->clear();
}

std::shared_ptr<DOZERUZMeter> DOZERUZMeter::clone() const {
  auto copy = std::make_shared<DOZERUZMeter>();
  copy->uuid = uuid;
  copy->version = version;
  copy->unitId = unitId;
  // A meter without settings gives a copy without them.
  if (baseInfo) copy->baseInfo = baseInfo->clone();
  return copy;
}

void DOZERUZMeterFromRecord(const tagOLVIMeterInfo_t& record, DOZERUZMeter& meter) {
  meter.clear();
  // The clear above leaves missing settings missing, so they are created here before being filled.
  DOZERUZMeterBaseInfo& base = DEZUVNested(meter.baseInfo);
  meter.uuid = DEZUVUuidFromRecord(record.id);
  meter.version = record.version;
  meter.unitId = static_cast<uint32_t>(record.itemId);
  DOZERUZMeterBaseInfoFromRecord(record.baseInfo, base);
}
