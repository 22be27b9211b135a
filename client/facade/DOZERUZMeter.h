// DOZERUZMeter.h - one meter of a meter-board unit: its id and version, the
// data item it shows and its settings.
#pragma once

#include <cstdint>
#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "client/facade/DOZERUZMeterBaseInfo.h"

class DOZERUZMeter {
public:
  _DEZUVUuid_t uuid{};
  uint32_t version = 0;
  uint32_t unitId = 0;  // the monitor item (data item) the meter shows
  std::shared_ptr<DOZERUZMeterBaseInfo> baseInfo;

  // Id, version and item back to 0; the settings cleared in place and kept.
  void clear();
  // A new object with the same id, version and item and a clone of the
  // settings (which shares their five values).
  std::shared_ptr<DOZERUZMeter> clone() const;
};

void DOZERUZMeterFromRecord(const tagOLVIMeterInfo_t& record, DOZERUZMeter& meter);
