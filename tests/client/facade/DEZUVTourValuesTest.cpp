// The value objects of tours, adapter files, log records, drive-record and
// fuel figures, filled from the online logic's records and written back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/facade/DEZUVDataChunnelLogRecord.h"
#include "client/facade/DEZUVDeviceTourRecordIdx.h"
#include "client/facade/DEZUVDriveRecordCurInfo.h"
#include "client/facade/DEZUVDriveRecordSample.h"
#include "client/facade/DEZUVFuelCurInfo.h"
#include "client/facade/DEZUVFuelGasSample.h"
#include "client/facade/DEZUVTourSample.h"

namespace {

// The three driveHour bytes hold 24 flags: hour h sits in byte h / 8 under the mask 0x80 >> (h %
// 8). So 0x80 in byte 0 is hour 0, and 0x01 in byte 2 is hour 23.
TEST(DEZUVTourValues, DrivingHourBitsRunFromTheFirstBytesHighBit) {
  Obd2Core::tagVDRSampleItem_t rec{};
  rec.beginTime = 1700000000;
  rec.endTime = 1700086400;
  rec.driveDistance = 12345;
  rec.idlingFuelSpend = 1.5f;
  rec.leftTopPos = {11600000, 3990000};
  // These counts sit above the signed 16-bit range on purpose: taken as signed, 65535 would arrive
  // as -1, 65534 as -2 and 32768 as -32768.
  rec.urgentAcceCnt = 65535;
  rec.urgentDeceCnt = 65534;
  rec.tiredDriveCnt = 32768;
  rec.idlingLongCnt = 1;
  rec.driveHour[0] = 0x80;
  rec.driveHour[1] = 0x00;
  rec.driveHour[2] = 0x01;
  DEZUVDriveRecordSample s;
  s.driveHour[5] = 1;  // cleared by the conversion
  DEZUVDriveRecordSampleFromRecord(rec, s);
  for (int h = 0; h < 24; ++h) {
    EXPECT_EQ(s.driveHour[h], (h == 0 || h == 23) ? 1 : 0) << "hour " << h;
  }
  EXPECT_EQ(s.beginTime, 1700000000.0);
  EXPECT_EQ(s.endTime, 1700086400.0);
  EXPECT_EQ(s.driveDistance, 12345);
  EXPECT_FLOAT_EQ(s.idlingFuelSpend, 1.5f);
  EXPECT_EQ(s.leftTopPos.x, 11600000);
  EXPECT_EQ(s.leftTopPos.y, 3990000);
  // The counters are unsigned 16-bit: no sign on the way.
  EXPECT_EQ(s.urgentAcceCnt, 65535);
  EXPECT_EQ(s.urgentDeceCnt, 65534);
  EXPECT_EQ(s.tiredDriveCnt, 32768);
  EXPECT_EQ(s.idlingLongCnt, 1);

  // 0x55 is 01010101, so read from the high bit it gives the odd hours. The sample is reused, so
  // hours 0 and 23 from the first pass must also go back to 0.
  rec.driveHour[0] = 0x55;  // hours 1, 3, 5, 7
  rec.driveHour[2] = 0x80;  // hour 16
  DEZUVDriveRecordSampleFromRecord(rec, s);
  for (int h = 0; h < 24; ++h) {
    const bool set = (h < 8 && h % 2 == 1) || h == 16;
    EXPECT_EQ(s.driveHour[h], set ? 1 : 0) << "hour " << h;
  }
  // clear() has to reset both kinds of field: the hour flags go to 0, while the begin time becomes
  // empty rather than 0.0.
  s.clear();
  for (int h = 0; h < 24; ++h) EXPECT_EQ(s.driveHour[h], 0);
  EXPECT_FALSE(s.beginTime.has_value());
}

// The two summaries treat a begin of 0 differently. The fuel one turns it into an empty optional,
// the drive-record one into a present 0.0, so the two conversions can't share one time rule.
TEST(DEZUVTourValues, FuelTotalsOfBeginZeroHaveNoBeginWhileDriveRecordTotalsStartIn1970) {
  tagOLFuelTourSummary_t fuel{};
  fuel.fuelCalcKind = 1;
  fuel.instantConsumption = 7.5f;
  fuel.averageConsumption = 8.25f;
  fuel.movingFuelUsed = 2.0f;
  fuel.standingFuelUsed = 0.25f;
  fuel.movingFuelCost = 14.0f;
  fuel.standingFuelCost = 1.75f;
  DEZUVFuelCurInfo f;
  // A stale begin time is planted so that the empty result proves the conversion erases the old
  // value instead of skipping the field.
  f.beginTime = 5.0;
  DEZUVFuelCurInfoFromRecord(fuel, f);
  EXPECT_FALSE(f.beginTime.has_value());
  EXPECT_EQ(f.gasCalcKind, 1);
  EXPECT_FLOAT_EQ(f.instantGas, 7.5f);
  EXPECT_FLOAT_EQ(f.avgGas, 8.25f);
  EXPECT_FLOAT_EQ(f.dynamicGasUse, 2.0f);
  EXPECT_FLOAT_EQ(f.staticGasUse, 0.25f);
  EXPECT_FLOAT_EQ(f.dynamicGasSpend, 14.0f);
  EXPECT_FLOAT_EQ(f.staticGasSpend, 1.75f);
  // The same object goes from empty back to a date, so a nil begin does not stick between
  // conversions.
  fuel.beginTime = 1700000000;
  DEZUVFuelCurInfoFromRecord(fuel, f);
  EXPECT_EQ(f.beginTime, 1700000000.0);

  tagOLDRTourSummary_t dr{};
  dr.driveDistance = 4200;
  dr.driveTime = 600;
  dr.idlingTime = 60;
  dr.idlingFuel = 0.1f;
  dr.driveFuel = 0.4f;
  // Cost in the record becomes Spend in the value object, next to a fuel amount of nearly the same
  // name. The figures differ (0.1 against 0.7, 0.4 against 2.8), so a mix-up of amount and cost
  // shows.
  dr.idlingFuelCost = 0.7f;
  dr.driveFuelCost = 2.8f;
  DEZUVDriveRecordCurInfo d;
  DEZUVDriveRecordCurInfoFromRecord(dr, d);
  // This must be an ASSERT: the next line dereferences the optional, which is undefined when it is
  // empty.
  ASSERT_TRUE(d.beginTime.has_value());
  EXPECT_EQ(*d.beginTime, 0.0) << "1970-01-01 00:00:00 UTC";
  EXPECT_EQ(d.driveDistance, 4200);
  EXPECT_EQ(d.driveTime, 600);
  EXPECT_EQ(d.idlingTime, 60);
  EXPECT_FLOAT_EQ(d.idlingFuel, 0.1f);
  EXPECT_FLOAT_EQ(d.driveFuel, 0.4f);
  EXPECT_FLOAT_EQ(d.idlingFuelSpend, 0.7f);
  EXPECT_FLOAT_EQ(d.driveFuelSpend, 2.8f);

  // The initialiser is positional, so it depends on the member order of the record: begin, end,
  // distance, moving and standing time, then the two amounts and the two costs. All nine values
  // differ, so fields that trade places fail the checks below.
  Obd2Core::tagVFuelSampleItem_t gas{100, 200, 3000, 40, 5, 0.5f, 0.125f, 3.5f, 0.875f};
  DEZUVFuelGasSample g;
  DEZUVFuelGasSampleFromRecord(gas, g);
  EXPECT_EQ(g.beginTime, 100.0);
  EXPECT_EQ(g.endTime, 200.0);
  EXPECT_EQ(g.distance, 3000);
  EXPECT_EQ(g.dynamicTime, 40);
  EXPECT_EQ(g.staticTime, 5);
  EXPECT_FLOAT_EQ(g.dynamicGasUse, 0.5f);
  EXPECT_FLOAT_EQ(g.staticGasUse, 0.125f);
  EXPECT_FLOAT_EQ(g.dynamicGasSpend, 3.5f);
  EXPECT_FLOAT_EQ(g.staticGasSpend, 0.875f);
}

TEST(DEZUVTourValues, TourFileIndexWritesANilBeginAsZeroAndDropsANameThatDoesNotFit) {
  DEZUVDeviceTourRecordIdx idx;
  idx.recordId = 7;
  idx.size = 4096;
  idx.gujiSpendSecond = 900;
  idx.fileName = std::string(300, 'n');
  tagOLDeviceTourRecordIdx_t rec;
  // The record is filled with a non-zero pattern first, so each zero found below was written by
  // the conversion and not there from the start.
  std::memset(&rec, 0x5A, sizeof(rec));
  DEZUVDeviceTourRecordIdxToRecord(&idx, rec);
  EXPECT_EQ(rec.fileId, 7);
  EXPECT_EQ(rec.size, 4096u);
  EXPECT_EQ(rec.firstNumber, 0u) << "nil begin time";
  EXPECT_EQ(rec.secondNumber, 900u);
  for (char c : rec.name) ASSERT_EQ(c, 0) << "a 300-byte name goes empty, the field zeroed";

  // 255 bytes fit with their terminator; 256 do not.
  idx.fileName = std::string(255, 'a');
  // The fraction .9 tells cutting from rounding: 1700000123.9 must give 1700000123, where rounding
  // would give 1700000124.
  idx.beginTime = 1700000123.9;
  DEZUVDeviceTourRecordIdxToRecord(&idx, rec);
  // Building the string reads up to the first zero byte, so equality also shows that the
  // terminator follows the 255th character.
  EXPECT_EQ(std::string(rec.name), std::string(255, 'a'));
  EXPECT_EQ(rec.firstNumber, 1700000123u) << "seconds cut toward zero";
  // The record still holds the 255-character name from the call before, so an empty first byte
  // means the old name was removed, not kept or cut short.
  idx.fileName = std::string(256, 'a');
  DEZUVDeviceTourRecordIdxToRecord(&idx, rec);
  EXPECT_EQ(rec.name[0], 0);

  // Back from the record.
  tagOLDeviceTourRecordIdx_t in{};
  in.fileId = 3;
  // The record was zero-initialised, so the bytes after the copied name's terminator are zero. The
  // whole-record comparison at the end relies on that.
  std::strcpy(in.name, "20261214_0815.trk");
  in.size = 2048;
  in.firstNumber = 1765700100;
  in.secondNumber = 42;
  DEZUVDeviceTourRecordIdx out;
  DEZUVDeviceTourRecordIdxFromRecord(in, out);
  EXPECT_EQ(out.recordId, 3);
  EXPECT_EQ(out.fileName, "20261214_0815.trk");
  EXPECT_EQ(out.size, 2048);
  EXPECT_EQ(out.beginTime, 1765700100.0);
  EXPECT_EQ(out.gujiSpendSecond, 42);
  // This record starts uninitialised, and memcmp looks at every byte. The round trip matches only
  // if the conversion also writes the part of the name field behind the terminator.
  tagOLDeviceTourRecordIdx_t again;
  DEZUVDeviceTourRecordIdxToRecord(&out, again);
  EXPECT_EQ(std::memcmp(&again, &in, sizeof(in)), 0);
}

TEST(DEZUVTourValues, LogRecordGoesBothWaysByteForByte) {
  tagOLDataChunnelLogRecord_t in{};
  // The parts of the id all differ, so a swapped or byte-reversed part would break the 16-byte
  // comparison. That comparison needs both uuid types to share one memory layout.
  in.session = _taguuid_t{0xA1B2C3D4u, 0x0102, 0x0304, {1, 2, 3, 4, 5, 6, 7, 8}};
  in.time = 1765700000;
  in.size = 777;
  DEZUVDataChunnelLogRecord r;
  DEZUVDataChunnelLogRecordFromRecord(in, r);
  EXPECT_EQ(std::memcmp(&r.uuid, &in.session, 16), 0);
  EXPECT_EQ(r.time, 1765700000.0);
  EXPECT_EQ(r.size, 777);
  tagOLDataChunnelLogRecord_t out;
  std::memset(&out, 0x77, sizeof(out));
  DEZUVDataChunnelLogRecordToRecord(&r, out);
  EXPECT_EQ(std::memcmp(&out, &in, sizeof(in)), 0);
  r.clear();
  EXPECT_TRUE(DEZUVUuidIsZero(r.uuid));
  EXPECT_FALSE(r.time.has_value());
  // The output still holds 1765700000 from the round trip, so the 0 shows that an empty time is
  // written as zero and not skipped.
  DEZUVDataChunnelLogRecordToRecord(&r, out);
  EXPECT_EQ(out.time, 0);
  // The pattern goes in again because the last call left zeros behind. A null source must still
  // overwrite the record with zeros, not return with it untouched.
  std::memset(&out, 0x77, sizeof(out));
  DEZUVDataChunnelLogRecordToRecord(nullptr, out);
  EXPECT_EQ(out.size, 0);
  EXPECT_EQ(out.time, 0);
  EXPECT_EQ(out.session.Data1, 0u);
}

TEST(DEZUVTourValues, ANewTourIsEmptyAndBothTourRecordsFillItAlike) {
  DEZUVTourSample fresh;
  EXPECT_TRUE(DEZUVUuidIsZero(fresh.tourId));
  EXPECT_FALSE(fresh.beginTime.has_value());
  EXPECT_FALSE(fresh.endTime.has_value());
  EXPECT_EQ(fresh.beginPos.x, 0);
  EXPECT_EQ(fresh.rightBottomPos.y, 0);
  EXPECT_EQ(fresh.driveDistance + fresh.driveTime + fresh.idlingTime + fresh.heartingTime, 0);
  EXPECT_EQ(fresh.urgentAcceCnt + fresh.urgentDeceCnt + fresh.fuelCalcKind + fresh.fuelKind, 0);
  EXPECT_EQ(fresh.idlingFuel + fresh.driveFuel + fresh.vehicleED + fresh.fuelPrice, 0.0f);

  Obd2Core::tagTourSample_t core{};
  core.uuid = _taguuid_t{9, 8, 7, {6, 5, 4, 3, 2, 1, 0, 255}};
  core.nBeginTime = 1765690000;
  core.nEndTime = 1765693600;
  core.stBeginPos = {1, 2};
  core.stEndPos = {3, 4};
  // Negative coordinates check that the sign survives; the corner positions can't be carried as
  // unsigned values.
  core.stLeftTop = {-5, 6};
  core.stRightBottom = {7, -8};
  core.nDriveDistance = 31000;
  core.nDriveTime = 3000;
  core.nIdleTime = 600;
  core.nHeartTime = 120;
  core.fIdleFuel = 0.3f;
  core.fDriveFuel = 2.6f;
  core.nUrgentAccCount = 2;
  core.nUrgentDecCount = 3;
  core.nFuelCalcKind = 1;
  core.nFuelKind = 95;
  core.fDisplacement = 1.6f;
  core.fFuelPrice = 7.2f;
  DEZUVTourSample a;
  DEZUVTourSampleFromRecord(core, a);
  EXPECT_EQ(std::memcmp(&a.tourId, &core.uuid, 16), 0);
  EXPECT_EQ(a.beginTime, 1765690000.0);
  EXPECT_EQ(a.endTime, 1765693600.0);
  EXPECT_EQ(a.beginPos.y, 2);
  EXPECT_EQ(a.endPos.x, 3);
  EXPECT_EQ(a.leftTopPos.x, -5);
  EXPECT_EQ(a.rightBottomPos.y, -8);
  EXPECT_EQ(a.driveDistance, 31000);
  EXPECT_EQ(a.driveTime, 3000);
  EXPECT_EQ(a.idlingTime, 600);
  EXPECT_EQ(a.heartingTime, 120);
  EXPECT_FLOAT_EQ(a.idlingFuel, 0.3f);
  EXPECT_FLOAT_EQ(a.driveFuel, 2.6f);
  EXPECT_EQ(a.urgentAcceCnt, 2);
  EXPECT_EQ(a.urgentDeceCnt, 3);
  EXPECT_EQ(a.fuelCalcKind, 1);
  EXPECT_EQ(a.fuelKind, 95);
  EXPECT_FLOAT_EQ(a.vehicleED, 1.6f);
  EXPECT_FLOAT_EQ(a.fuelPrice, 7.2f);

  tagOLCBNTourInfo_t cloud;
  // The cloud record is filled by copying raw bytes, so this works only while both tour records
  // have the same field layout and the cloud one is no larger than the core one. A field added to
  // or moved in just one of them breaks the comparisons below.
  std::memcpy(&cloud, &core, sizeof(cloud));
  DEZUVTourSample b;
  // A wrong distance is planted, so the match with 31000 has to come from the conversion.
  b.driveDistance = 1;
  DEZUVTourSampleFromRecord(cloud, b);
  EXPECT_EQ(b.tourId, a.tourId);
  EXPECT_EQ(b.beginTime, a.beginTime);
  EXPECT_EQ(b.rightBottomPos, a.rightBottomPos);
  EXPECT_EQ(b.driveDistance, a.driveDistance);
  EXPECT_EQ(b.fuelPrice, a.fuelPrice);

  // A tour record of begin 0 gives the 1970 date, not nil.
  core.nBeginTime = 0;
  // The sample held 1765690000.0 until now. Comparing the optional with 0.0 fails both for that
  // stale value and for an empty one.
  DEZUVTourSampleFromRecord(core, a);
  EXPECT_EQ(a.beginTime, 0.0);
}

}  // namespace

// "No estimate" reaches the value classes apart from "0 L": the fuel
// summary's no-estimate bit leaves the moving flag as it was, and a tour
// worked out from manifold pressure without an engine size has none.
TEST(DEZUVTourValues, FuelFiguresWithoutAnEngineSizeAreNoEstimate) {
  // The kind packs two flags: bit 0 is the moving flag and bit 1 says there is no estimate. Kind 3
  // therefore gives moving 1 with noEngineSize true, and gasCalcKind must come out as 1, not 3.
  struct Case {
    int32_t kind;
    int moving;
    bool noEngineSize;
  } summaries[] = {{0, 0, false}, {1, 1, false}, {2, 0, true}, {3, 1, true}};
  for (const Case& c : summaries) {
    SCOPED_TRACE(c.kind);
    tagOLFuelTourSummary_t fuel{};
    fuel.fuelCalcKind = c.kind;
    DEZUVFuelCurInfo f;
    DEZUVFuelCurInfoFromRecord(fuel, f);
    EXPECT_EQ(f.gasCalcKind, c.moving);
    EXPECT_EQ(f.noEngineSize, c.noEngineSize);
  }
  // A tour has no such bit; the flag follows from two fields together. Kind 2 with displacement 0
  // sets it, while kind 2 with 1.6 does not, and neither does a displacement of 0 under kind 0 or
  // 1.
  struct Tour {
    int32_t calcKind;
    float displacement;
    bool noEngineSize;
  } tours[] = {{2, 0.0f, true}, {2, 1.6f, false}, {1, 0.0f, false}, {0, 0.0f, false}};
  for (const Tour& t : tours) {
    SCOPED_TRACE(t.calcKind);
    Obd2Core::tagTourSample_t record;
    std::memset(&record, 0, sizeof(record));
    record.nFuelCalcKind = t.calcKind;
    record.fDisplacement = t.displacement;
    // Each row gets a new sample, so a flag set by the first row can't carry over into the rows
    // that expect false.
    DEZUVTourSample s;
    DEZUVTourSampleFromRecord(record, s);
    EXPECT_EQ(s.noEngineSize, t.noEngineSize);
  }
}
