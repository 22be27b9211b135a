// The facade's tour records as the screens get them: an adapter tour file's
// index (its name comes from the adapter), the drive-record and fuel samples
// and totals, the tour record and the log record, each filled from raw bytes
// and, where the screens hand them back, written again. Afterwards a written
// name is terminated and is the object's name when that fits, else empty;
// the driving hours are flags; the log record comes back byte for byte.
//   input: the bytes of each record in turn (a short input is zero-padded).
#include <cstring>
#include <vector>

#include "FuzzKit.h"
#include "client/facade/DEZUVDataChunnelLogRecord.h"
#include "client/facade/DEZUVDeviceTourRecordIdx.h"
#include "client/facade/DEZUVDriveRecordCurInfo.h"
#include "client/facade/DEZUVDriveRecordSample.h"
#include "client/facade/DEZUVFuelCurInfo.h"
#include "client/facade/DEZUVFuelGasSample.h"
#include "client/facade/DEZUVTourSample.h"

namespace {

template <class R>
R Take(const uint8_t* data, size_t size, size_t* at) {
  R rec;
  std::memset(&rec, 0, sizeof(rec));
  if (*at < size) std::memcpy(&rec, data + *at, std::min(sizeof(rec), size - *at));
  *at += sizeof(rec);
  return rec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvfuzz::Platform();
  size_t at = 0;

  const auto file = Take<tagOLDeviceTourRecordIdx_t>(data, size, &at);
  DEZUVDeviceTourRecordIdx idx;
  DEZUVDeviceTourRecordIdxFromRecord(file, idx);
  tagOLDeviceTourRecordIdx_t back;
  DEZUVDeviceTourRecordIdxToRecord(&idx, back);
  const size_t len = strnlen(back.name, sizeof(back.name));
  KV_FUZZ_CHECK(len < sizeof(back.name));
  if (idx.fileName && idx.fileName->size() < sizeof(back.name)) {
    KV_FUZZ_CHECK(*idx.fileName == std::string(back.name, len));
  } else {
    KV_FUZZ_CHECK(len == 0);
  }
  KV_FUZZ_CHECK(back.fileId == file.fileId && back.size == file.size && back.firstNumber == file.firstNumber &&
                back.secondNumber == file.secondNumber);

  const auto sample = Take<Obd2Core::tagVDRSampleItem_t>(data, size, &at);
  DEZUVDriveRecordSample dr;
  DEZUVDriveRecordSampleFromRecord(sample, dr);
  int set = 0;
  for (uint8_t h : dr.driveHour) {
    KV_FUZZ_CHECK(h <= 1);
    set += h;
  }
  KV_FUZZ_CHECK(set == __builtin_popcount(sample.driveHour[0]) + __builtin_popcount(sample.driveHour[1]) +
                           __builtin_popcount(sample.driveHour[2]));

  const auto log = Take<tagOLDataChunnelLogRecord_t>(data, size, &at);
  DEZUVDataChunnelLogRecord record;
  DEZUVDataChunnelLogRecordFromRecord(log, record);
  tagOLDataChunnelLogRecord_t logBack;
  DEZUVDataChunnelLogRecordToRecord(&record, logBack);
  KV_FUZZ_CHECK(std::memcmp(&logBack, &log, sizeof(log)) == 0);

  DEZUVTourSample tour;
  DEZUVTourSampleFromRecord(Take<Obd2Core::tagTourSample_t>(data, size, &at), tour);
  DEZUVDriveRecordCurInfo drCur;
  DEZUVDriveRecordCurInfoFromRecord(Take<tagOLDRTourSummary_t>(data, size, &at), drCur);
  KV_FUZZ_CHECK(drCur.beginTime.has_value());
  DEZUVFuelCurInfo fuelCur;
  const auto fuel = Take<tagOLFuelTourSummary_t>(data, size, &at);
  DEZUVFuelCurInfoFromRecord(fuel, fuelCur);
  KV_FUZZ_CHECK(fuelCur.beginTime.has_value() == (fuel.beginTime != 0));
  DEZUVFuelGasSample gas;
  DEZUVFuelGasSampleFromRecord(Take<Obd2Core::tagVFuelSampleItem_t>(data, size, &at), gas);
  return 0;
}

// Seeds: records as the online logic fills them.
extern "C" int KvFuzzWriteSeeds(const char* folder) {
  std::vector<uint8_t> bytes;
  auto add = [&bytes](const auto& rec) {
    const auto* p = reinterpret_cast<const uint8_t*>(&rec);
    bytes.insert(bytes.end(), p, p + sizeof(rec));
  };
  tagOLDeviceTourRecordIdx_t file{};
  file.fileId = 1;
  std::strcpy(file.name, "20261214_081500.trk");
  file.size = 4096;
  file.firstNumber = 1765700100;
  file.secondNumber = 900;
  add(file);
  Obd2Core::tagVDRSampleItem_t dr{};
  dr.beginTime = 1765670400;
  dr.endTime = 1765756800;
  dr.driveDistance = 31000;
  dr.urgentAcceCnt = 65535;
  dr.driveHour[0] = 0x80;
  dr.driveHour[2] = 0x01;
  add(dr);
  tagOLDataChunnelLogRecord_t log{};
  log.session.Data1 = 0xA1B2C3D4u;
  log.time = 1765700000;
  log.size = 777;
  add(log);
  kvfuzz::WriteSeed(folder, "records", bytes);
  std::memset(file.name, 0xFF, sizeof(file.name));  // not UTF-8, not terminated
  std::vector<uint8_t> odd(reinterpret_cast<uint8_t*>(&file), reinterpret_cast<uint8_t*>(&file) + sizeof(file));
  kvfuzz::WriteSeed(folder, "unterminated_name", odd);
  kvfuzz::WriteSeed(folder, "empty", {});
  return 0;
}
