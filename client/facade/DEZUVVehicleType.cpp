/*
 * Fills a catalogue entry from its record, resetting it first so that nothing of an earlier entry
 * stays behind.
 */
#include "client/facade/DEZUVVehicleType.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVVehicleType::clear() { *this = DEZUVVehicleType(); }

void DEZUVVehicleTypeFromRecord(const tagOLVehicleTypeInfo_t& record, DEZUVVehicleType& type) {
  type.clear();
  type.typeID = static_cast<uint32_t>(record.id);
  type.name = DEZUVTextFromRecord(record.name);
  type.picFilePath = DEZUVPathFromRecord(record.picPath);
}
