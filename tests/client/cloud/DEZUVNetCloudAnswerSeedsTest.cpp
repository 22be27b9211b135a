// Seeds of the cloud-answer fuzz target for the service's own result
// classes (samples, reports, providers, bulletins, appointments, rescue
// requests), written by the project's writers from the entries' own
// conversions. Every seed decodes and converts into records. With
// KV_FUZZ_CORPUS_OUT set to a folder, the seeds are written there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/cloud/ARJSONHelper.h"
#include "tests/client/cloud/CloudAnswerServiceClasses.h"

namespace {

// Finds a class by the address of its ClassInfo object, not by its name, so the list has to hold
// that very object. The position found is what the selector encodes, which ties the written seeds
// to the order of the list: moving a class changes the meaning of seeds already on disk.
size_t IndexOf(const ARJSONClass& cls) {
  size_t count = 0;
  const ARJSONClass* const* classes = CloudAnswerServiceClasses(&count);
  for (size_t i = 0; i < count; ++i) {
    if (classes[i] == &cls) return i;
  }
  // ADD_FAILURE marks the test failed and goes on, since gtest's FAIL would need a function that
  // returns nothing. The 0 after it merely lets the caller finish.
  ADD_FAILURE() << cls.name << " is not in the list";
  return 0;
}

// One input of the fuzz target: the selector says how to decode, the body is the encoded answer.
// On disk the selector is the first byte and the body follows directly.
struct Seed {
  std::string name;
  uint8_t selector;
  std::vector<uint8_t> body;
};

// Builds one seed after another through add. Records are zeroed first, then a few fields are set,
// so texts not named here are empty and numbers are 0.
std::vector<Seed> MakeSeeds() {
  std::vector<Seed> seeds;
  // Encodes body and appends it under the class it is to be decoded as. The item class is given
  // for an array body alone. A failed ASSERT_TRUE leaves this lambda, not MakeSeeds, so the seed
  // is simply absent and the test notices it by the number of seeds.
  auto add = [&](const std::string& name, const ARJSONClass& cls, const ARJSONBody& body,
                 const ARJSONClass* item = nullptr) {
    std::string mime;
    ARError error;
    auto bytes = ARJSONHelper::DataWithJSONObject(body, item, 0, &mime, &error);
    ASSERT_TRUE(bytes) << name;
    // Bit 0 records which MIME type the writer chose. The rescue page has index 7: 32 | (7 << 1) =
    // 46, or 47 for the jsonex type. Reading it back, (46 >> 1) & 15 = 7 gives the same class.
    seeds.push_back({name, static_cast<uint8_t>(CloudAnswerServiceSelector(IndexOf(cls)) |
                                                (mime == kARMIMETypeJSONEx ? 1 : 0)),
                     *bytes});
  };
  tagOLCBNTourInfo_t tour;
  std::memset(&tour, 0, sizeof(tour));
  tour.tourId.Data1 = 1;
  tour.startTime = 1425168000;
  tour.endTime = 1425168600;
  tour.travelFuel = 1.25f;
  auto sample = DEZUVNetTourInfoToModel(tour);
  add("svc_sample", OBDSampleModel::ClassInfo(), ARJSONBody(std::shared_ptr<const ARJSONObject>(sample)));
  OBDQueryResultOfSampleModel samples;
  samples.totalCount = int64_t{12};
  // Two separate objects made from one tour. The total of 12 is larger than the two items, as on
  // one page of a longer list.
  samples.items = std::vector<std::shared_ptr<ARJSONObject>>{sample, DEZUVNetTourInfoToModel(tour)};
  add("svc_sample_page", OBDQueryResultOfSampleModel::ClassInfo(), ARJSONBody::Model(samples));

  tagOLCBNDiagReport_t report;
  std::memset(&report, 0, sizeof(report));
  report.passed = 1;
  report.title[0] = u'R';
  OBDQueryResultOfInspectionReportModel reports;
  reports.totalCount = int64_t{1};
  reports.items = std::vector<std::shared_ptr<ARJSONObject>>{DEZUVNetDiagReportToModel(report)};
  add("svc_report_page", OBDQueryResultOfInspectionReportModel::ClassInfo(), ARJSONBody::Model(reports));

  OBDSPModel provider;
  // The keys are the short ones of the service's answers. The extra braces around the values of
  // "o" and "w" make them arrays holding one object; without them they would be plain objects.
  provider.InitWithJSONDictionary({{"t", 1},
                                   {"i", 7},
                                   {"n", "城东"},
                                   {"h", 116.5},
                                   {"v", 39.25},
                                   {"o", {{{"n", "救援"}, {"p", "400"}}}},
                                   {"w", {{{"n", "王"}, {"d", "顾问"}, {"a", "AV"}}}}});
  // The second provider has nothing set, so the conversion also meets one without id, name or
  // lists. This is the one seed whose body is an array instead of a single model.
  add("svc_providers", OBDSPModel::ClassInfo(), ARJSONBody::Array(std::vector<OBDSPModel>{provider, OBDSPModel()}),
      &OBDSPModel::ClassInfo());

  OBDQueryResultOfSPProclamationModel bulletins;
  auto bulletin = std::make_shared<OBDSPProclamationModel>();
  bulletin->InitWithJSONDictionary(
      {{"ts", "2015-03-01T00:00:00.000Z"}, {"t", "通知"}, {"c", "内容"}, {"is", {"P1", "P2", "P3"}}});
  bulletins.totalCount = int64_t{3};
  bulletins.items = std::vector<std::shared_ptr<ARJSONObject>>{bulletin};
  add("svc_bulletin_page", OBDQueryResultOfSPProclamationModel::ClassInfo(), ARJSONBody::Model(bulletins));

  tagOLCBNSPMaintainSession_t session;
  std::memset(&session, 0, sizeof(session));
  session.mileage = 12345;
  auto appointment = std::make_shared<OBDAppointmentInfo>();
  // The entry's conversion gives the model that is sent, while a listed appointment is an
  // OBDAppointmentInfo. The JSON dictionary carries the shared properties across, and the two that
  // tell of the service's reply are set afterwards.
  appointment->InitWithJSONDictionary(DEZUVNetMaintainSessionToModel(session)->JSONDictionary());
  appointment->confirmed = ARNumber(int32_t(1));
  appointment->appointmentID = ARNumber(int32_t(5));
  OBDQueryResultOfAppointmentInfo appointments;
  appointments.totalCount = int64_t{25};
  appointments.items = std::vector<std::shared_ptr<ARJSONObject>>{appointment};
  add("svc_appointment_page", OBDQueryResultOfAppointmentInfo::ClassInfo(), ARJSONBody::Model(appointments));

  tagOLCBNSPSuccorSession_t rescue;
  std::memset(&rescue, 0, sizeof(rescue));
  rescue.succorType = 2;
  rescue.longitude = 11650000;
  auto request = std::make_shared<OBDRescueRequestInfo>();
  // Goes through the JSON dictionary for the same reason as the appointment: the page lists
  // another type than the conversion makes.
  request->InitWithJSONDictionary(DEZUVNetSuccorSessionToModel(rescue)->JSONDictionary());
  OBDQueryResultOfRescueRequestInfo requests;
  requests.totalCount = int64_t{1};
  requests.items = std::vector<std::shared_ptr<ARJSONObject>>{request};
  add("svc_rescue_page", OBDQueryResultOfRescueRequestInfo::ClassInfo(), ARJSONBody::Model(requests));
  return seeds;
}

}  // namespace

TEST(CloudAnswerServiceSeeds, EverySeedDecodesAndConverts) {
  const std::vector<Seed> seeds = MakeSeeds();
  // The list has eight classes, but a single inspection report has no seed of its own, just its
  // page; hence seven. A smaller number means that an encoding failed in add.
  ASSERT_EQ(seeds.size(), 7u);
  // Without the variable the test decodes and converts, and writes nothing. The folder has to
  // exist already, since fopen makes none.
  const char* out = getenv("KV_FUZZ_CORPUS_OUT");
  for (const Seed& seed : seeds) {
    ARError error;
    // Decodes as the selector says: its class bits pick the class, bit 0 the MIME type. A wrong
    // selector would therefore show here and not first in the fuzz target.
    ARJSONResult result = ARJSONHelper::JSONObjectWithData(
        seed.body.data(), seed.body.size(), CloudAnswerServiceClassFor(seed.selector), kARJSONReadingAllowFragments,
        (seed.selector & 1) ? kARMIMETypeJSONEx : kARMIMETypeJSON, &error);
    EXPECT_TRUE(result.Model() != nullptr || result.ModelArray() != nullptr) << seed.name << " "
                                                                              << error.Description();
    // No record is compared; the conversion and the release just have to run through on what was
    // decoded.
    CloudAnswerConvertToRecords(result);
    if (out != nullptr) {
      FILE* f = fopen((std::string(out) + "/" + seed.name).c_str(), "wb");
      ASSERT_NE(f, nullptr);
      fputc(seed.selector, f);
      fwrite(seed.body.data(), 1, seed.body.size(), f);
      fclose(f);
    }
  }
}
