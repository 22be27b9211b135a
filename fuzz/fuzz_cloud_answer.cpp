// Cloud answers: the decoder (plain JSON and jsonex) into models by class,
// and the keyed archive reader. The first byte picks the MIME type, the
// class and the reading options; the rest is the body. With both top bits
// of the first byte set, the body is the user's list of units, converted
// into a temporary work folder (CloudUnitListFuzz.h).
//
// What must hold: no crash, no exception out of the decoder; a decoded
// model written again and read again gives the same bytes (the layer is
// stable after one pass); an archive reads back to the same model. An
// answer within the body cap costs bounded memory: scripts/fuzz runs this
// target with -max_len at the cap and -rss_limit_mb / -malloc_limit_mb, over
// the committed seeds and the worst answer of each shape at the cap
// (tools/cloud_sim/HostileAnswers.h), written by KvFuzzWriteSeeds - with
// KV_FUZZ_WRITE_SEEDS=folder in a libFuzzer build, --write-seeds in a replayer
// (the committed seeds stay small: the large ones are made, not kept).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "client/cloud/ARJSONHelper.h"
#include "client/cloud/ARKeyedArchiver.h"
#include "tests/client/cloud/CloudAnswerClasses.h"
#include "tests/client/cloud/CloudAnswerServiceClasses.h"
#include "fuzz/CloudUnitListFuzz.h"
#include "tools/cloud_sim/HostileAnswers.h"

namespace {
// Bit 5 picks the sample, report and provider answers; otherwise bits 1-4
// pick the frame's test models and the account, vehicle and score answers.
const ARJSONClass* ClassFor(uint8_t selector) {
  if (selector & kCloudAnswerServiceClass) return CloudAnswerServiceClassFor(selector);
  return CloudAnswerClassFor(static_cast<uint8_t>(selector & ~kCloudAnswerServiceClass));
}

std::vector<uint8_t> Encode(const ARJSONResult& result, const ARJSONClass* cls, std::string* mime) {
  ARError error;
  std::optional<std::vector<uint8_t>> body;
  if (ARJSONObject* model = result.Model()) {
    body = ARJSONHelper::DataWithJSONObject(ARJSONBody(std::shared_ptr<const ARJSONObject>(model->Copy())), nullptr, 0,
                                            mime, &error);
  } else if (const ARJSONResult::Models* models = result.ModelArray()) {
    ARJSONBody::Models items(models->begin(), models->end());
    body = ARJSONHelper::DataWithJSONObject(ARJSONBody(items), cls, 0, mime, &error);
  }
  if (!body) abort();  // whatever was decoded can be written again
  return *body;
}
}  // namespace

// The worst answer of each shape at the body cap, each behind the selector
// of the class (or the unit list) that reads it.
extern "C" int KvFuzzWriteSeeds(const char* folder) {
  const struct {
    const char* name;
    uint8_t selector;
  } seeds[] = {
      {"logon_array", 0x0A},      // OBDLogonResultModel
      {"providers", 0x28},        // OBDSPModel
      {"sample_pages", 0x22},     // OBDQueryResultOfSampleModel
      {"bulletin_nested", 0x2A},  // OBDQueryResultOfSPProclamationModel
      {"nested_chains", 0x0A},
      {"unit_vehicles", kFuzzUnitListSelector},
      {"jsonex_parts", kFuzzUnitListSelector | 1},
      {"object_keys", 0x0A},
  };
  for (const HostileAnswer::Shape& shape : HostileAnswer::Shapes()) {
    for (const auto& seed : seeds) {
      if (std::string(seed.name) != shape.name) continue;
      std::ofstream out(std::string(folder) + "/cap_" + shape.name, std::ios::binary);
      out.put(static_cast<char>(seed.selector));
      const std::string body = shape.make(HostileAnswer::kCap);
      out.write(body.data(), static_cast<std::streamsize>(body.size()));
      if (!out) return 1;
    }
  }
  return 0;
}

// In a libFuzzer build, KV_FUZZ_WRITE_SEEDS=folder writes the seeds and ends.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("KV_FUZZ_WRITE_SEEDS")) std::exit(KvFuzzWriteSeeds(folder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t selector = data[0];
  ++data;
  --size;
  // The user's list of units into a temporary work folder.
  if ((selector & kFuzzUnitListSelector) == kFuzzUnitListSelector) return FuzzUnitListDownload(data, size, selector & 1);

  if (selector & 0x80) {
    ARError error;
    auto object = ARKeyedArchiver::UnarchiveObjectWithData(data, size, OBDTestReportModel::ClassInfo(), &error);
    if (object) {
      const std::vector<uint8_t> again = ARKeyedArchiver::ArchivedDataWithRootObject(*object);
      auto back = ARKeyedArchiver::UnarchiveObjectWithData(again.data(), again.size(), OBDTestReportModel::ClassInfo(),
                                                           &error);
      if (!back || ARKeyedArchiver::ArchivedDataWithRootObject(*back) != again) abort();
    }
    return 0;
  }

  const ARJSONClass* cls = ClassFor(selector);
  const char* mime = (selector & 1) ? "application/jsonex; charset=utf-8" : "application/json";
  const int options = (selector & 0x40) ? 0 : kARJSONReadingAllowFragments;
  ARError error;
  ARJSONResult result = ARJSONHelper::JSONObjectWithData(data, size, cls, options, mime, &error);
  if (cls == nullptr || (result.Model() == nullptr && result.ModelArray() == nullptr)) return 0;
  CloudAnswerConvertToRecords(result);

  std::string mime1, mime2;
  const std::vector<uint8_t> first = Encode(result, cls, &mime1);
  ARJSONResult again = ARJSONHelper::JSONObjectWithData(first.data(), first.size(), cls, options, mime1, &error);
  if (again.Model() == nullptr && again.ModelArray() == nullptr) abort();
  const std::vector<uint8_t> second = Encode(again, cls, &mime2);
  if (first != second || mime1 != mime2) abort();
  return 0;
}
