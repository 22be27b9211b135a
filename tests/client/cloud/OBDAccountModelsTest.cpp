// The account, vehicle and score models: their keys, what they leave out,
// the password digests, and that no password leaves the process through an
// archive or a description.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/cloud/ARJSONHelper.h"
#include "client/cloud/ARKeyedArchiver.h"
#include "client/cloud/OBDChangePasswordModel.h"
#include "client/cloud/OBDLogonModel.h"
#include "client/cloud/OBDLogonResultModel.h"
#include "client/cloud/OBDOwnerScoreWithTextModel.h"
#include "client/cloud/OBDOwnerSignupModel.h"
#include "client/cloud/OBDOwnerSyncModel.h"
#include "client/cloud/OBDSPModel.h"
#include "client/cloud/OBDSPProclamationModel.h"
#include "client/cloud/OBDVehicleDeviceBindingRequestModel.h"

namespace {
// A fixed digest that does not come from the code under test, so a wrong MD5 there can't confirm
// itself.
const std::string kAbcDigest = "900150983cd24fb0d6963f7d28e17f72";  // MD5 of "abc"

bool IsLowerHexDigest(const nlohmann::json& v) {
  if (!v.is_string() || v.get<std::string>().size() != 32) return false;
  for (char c : v.get<std::string>()) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Goes through the byte decoder, so a class that refuses to be read does so here as well. M
// supplies just its ClassInfo, and the caller reaches the model through the returned result.
template <class M>
ARJSONResult Decode(const std::string& json, ARError* error) {
  return ARJSONHelper::JSONObjectWithData(reinterpret_cast<const uint8_t*>(json.data()), json.size(), &M::ClassInfo(),
                                          0, error);
}

// Built from iterators, so a zero byte in the archive doesn't end the text and a search covers the
// whole of it.
std::string ArchiveText(const ARJSONObject& model) {
  const std::vector<uint8_t> bytes = ARKeyedArchiver::ArchivedDataWithRootObject(model);
  return std::string(bytes.begin(), bytes.end());
}
}  // namespace

// The digest is made when the dictionary is built. Three states of the password give three
// outputs: "abc" gives its digest, an empty text stays "" with no digest, and an unset one leaves
// the key out.
TEST(OBDAccountModelsTest, PasswordsTravelAsDigests) {
  OBDLogonModel logon;
  logon.logonName = "Tessa";
  logon.password = "abc";
  EXPECT_EQ(logon.JSONDictionary(), nlohmann::json({{"n", "Tessa"}, {"p", kAbcDigest}}));
  EXPECT_EQ(*logon.password, "abc");  // the model keeps the plain text
  logon.password = "";
  EXPECT_EQ(logon.JSONDictionary(), nlohmann::json({{"n", "Tessa"}, {"p", ""}}));
  logon.password.reset();
  EXPECT_EQ(logon.JSONDictionary(), nlohmann::json({{"n", "Tessa"}}));

  OBDChangePasswordModel change;
  change.theOldPassword = "abc";
  change.theNewPassword = "新密码";
  const nlohmann::json body = change.JSONDictionary();
  EXPECT_EQ(body["o"], kAbcDigest);
  // The value for a non-ASCII password isn't pinned down, just that it has the form of a digest
  // and differs from the other one.
  EXPECT_TRUE(IsLowerHexDigest(body["n"]));
  EXPECT_NE(body["n"], body["o"]);
}

TEST(OBDAccountModelsTest, PasswordModelsAreNeverReadArchivedOrShown) {
  ARError error;
  for (const std::string& json : {std::string(R"({"n":"a","p":"b"})")}) {
    EXPECT_EQ(Decode<OBDLogonModel>(json, &error).Model(), nullptr);
    // error is shared by the three calls: the code checked here belongs to the logon decode, while
    // the text looked for below is what remains after the sign-up decode.
    EXPECT_EQ(error.Code(), kARJSONErrorCode);
    EXPECT_EQ(Decode<OBDChangePasswordModel>(R"({"o":"a","n":"b"})", &error).Model(), nullptr);
    EXPECT_EQ(Decode<OBDOwnerSignupModel>(R"({"l":{"n":"a","p":"b"}})", &error).Model(), nullptr);
    bool forbidden = false;
    for (const auto& entry : error.UserInfo()) forbidden |= entry.second.find("Forbidden!") != std::string::npos;
    EXPECT_TRUE(forbidden);
  }

  OBDOwnerSignupModel signup;
  signup.logonModel.emplace();
  signup.logonModel->logonName = "Tessa";
  signup.logonModel->password = "s3cret-pw";
  signup.ownerModel.emplace();
  signup.ownerModel->nickname = "T";
  OBDChangePasswordModel change;
  change.theOldPassword = "s3cret-pw";
  change.theNewPassword = "n3w-pw";
  // The logon model is checked on its own as well as inside the sign-up, because a password hidden
  // at the top level could still show through a nested model.
  for (const ARJSONObject* model : std::initializer_list<const ARJSONObject*>{&signup, &*signup.logonModel, &change}) {
    const std::string archive = ArchiveText(*model);
    const std::string description = model->Description();
    // The digest of the first password counts as a secret too, because it is what a logon sends in
    // place of the password.
    for (const std::string& secret : {std::string("s3cret-pw"), std::string("n3w-pw"),
                                      ARStringHelper::StringByMD5String("s3cret-pw")}) {
      EXPECT_EQ(archive.find(secret), std::string::npos) << model->ClassName();
      EXPECT_EQ(description.find(secret), std::string::npos) << model->ClassName();
    }
  }
  // The rest of the sign-up archives and reads back.
  EXPECT_NE(ArchiveText(signup).find("\"T\""), std::string::npos);
  EXPECT_EQ(*signup.logonModel->password, "s3cret-pw");  // hiding touched a copy only
}

TEST(OBDAccountModelsTest, SignupSyncAndLogonResult) {
  // An empty list and no list differ: the first sends "v" as [], the second leaves the key out.
  OBDOwnerSignupModel signup;
  signup.vehicles.emplace();
  EXPECT_EQ(signup.JSONDictionary(), nlohmann::json({{"v", nlohmann::json::array()}}));
  signup.vehicles.reset();
  EXPECT_EQ(signup.JSONDictionary(), nlohmann::json::object());

  OBDOwnerSyncModel sync;
  sync.ownerModel.emplace();
  sync.ownerModel->gender = ARNumber(int32_t{2});
  // Makes a vector with one default vehicle, not a vehicle built from 1; with no parts set it goes
  // as {}.
  sync.vehicles.emplace(1);
  EXPECT_EQ(sync.JSONDictionary(), nlohmann::json::parse(R"({"i":{"g":2},"v":[{}]})"));

  ARError error;
  ARJSONResult r = Decode<OBDLogonResultModel>(R"({"i":{"n":"nick","b":"1990-03-01T00:00:00.000Z"}})", &error);
  auto* result = r.As<OBDLogonResultModel>();
  ASSERT_NE(result, nullptr);
  // Absent keys stay without a value, while an empty "v" below gives a list that is present and
  // empty. A caller can tell "not sent" from "none", so the two must not be merged.
  EXPECT_FALSE(result->vehicles.has_value());
  EXPECT_FALSE(result->score.has_value());
  EXPECT_EQ(*result->info->nickname, "nick");
  ASSERT_TRUE(result->info->birthday.has_value());
  r = Decode<OBDLogonResultModel>(R"({"v":[]})", &error);
  ASSERT_NE(r.As<OBDLogonResultModel>(), nullptr);
  ASSERT_TRUE(r.As<OBDLogonResultModel>()->vehicles.has_value());
  EXPECT_TRUE(r.As<OBDLogonResultModel>()->vehicles->empty());

  OBDOwnerModel owner;
  owner.nickname = "n";
  // Stays a boolean: JSON true and 1 don't compare equal, so a flag sent as 1 would fail below.
  owner.remindsMaintenance = ARNumber(true);
  EXPECT_EQ(owner.JSONDictionary(), nlohmann::json::parse(R"({"n":"n","r":true})"));  // no "b" without a birthday
}

TEST(OBDAccountModelsTest, VehicleModels) {
  OBDLocationExModel location;
  location.longitude = ARNumber(int32_t{11650000});
  location.latitude = ARNumber(int32_t{3925000});
  // Milliseconds since 1970. The time is read from "t" but not written, so setting it changes
  // nothing in the dictionary.
  location.time = ARDate{1398931200000};
  EXPECT_EQ(location.JSONDictionary(), nlohmann::json({{"h", 11650000}, {"v", 3925000}}));
  ARError error;
  ARJSONResult r = Decode<OBDLocationExModel>(R"({"h":1,"v":2,"t":"2014-05-01T08:00:00.000Z"})", &error);
  ASSERT_NE(r.As<OBDLocationExModel>(), nullptr);
  EXPECT_EQ(r.As<OBDLocationExModel>()->time, ARDate{1398931200000});
  EXPECT_EQ(r.As<OBDLocationExModel>()->latitude.IntValue(), 2);

  OBDVehicleDeviceBindingModel binding;
  EXPECT_EQ(binding.JSONDictionary(), nlohmann::json::object());
  binding.type = ARNumber(int32_t{1});
  // Despite the name it goes out as it stands, with no digest, unlike the password of a logon. The
  // record conversion puts this key into the device's address field.
  binding.password = "00:1A:7D:DA:71:13";
  EXPECT_EQ(binding.JSONDictionary(), nlohmann::json({{"t", 1}, {"p", "00:1A:7D:DA:71:13"}}));

  OBDVehicleModel vehicle;
  // Whether a part is sent depends on its optional being set, not on its content: four empty parts
  // go as four empty objects.
  vehicle.basic.emplace();
  vehicle.maintenance.emplace();
  vehicle.dynamic.emplace();
  vehicle.device.emplace();
  EXPECT_EQ(vehicle.JSONDictionary(), nlohmann::json::parse(R"({"f":{},"m":{},"d":{},"b":{}})"));

  OBDVehicleDeviceBindingRequestModel request;
  // Larger than an int32 can hold (2147483647), so a narrower number on the way would show up as a
  // different value.
  request.sn = ARNumber(int64_t{123456789012});
  EXPECT_EQ(request.JSONDictionary(), nlohmann::json({{"n", 123456789012}}));
}

TEST(OBDAccountModelsTest, ScoreModels) {
  ARError error;
  const char* answer =
      R"({"mp":1,"tp":2,"m":300,"t":400,"l":3,"p":250,"u":true,"s":{"id":7,"m":5},)"
      R"("b":[{"t":1,"n":"注册","p":10}],"st":"2014-05-01T08:00:00.000Z","d":"AV1"})";
  ARJSONResult r = Decode<OBDOwnerScoreWithTextModel>(answer, &error);
  auto* score = r.As<OBDOwnerScoreWithTextModel>();
  ASSERT_NE(score, nullptr);
  EXPECT_TRUE(score->IsPromoted());
  EXPECT_EQ(score->vehicleScore->vehicleID.IntValue(), 7);
  ASSERT_EQ(score->bonuses->size(), 1u);
  EXPECT_EQ(*score->bonuses->at(0).title, "注册");
  EXPECT_EQ(score->infoSyncTime, ARDate{1398931200000});
  EXPECT_EQ(*score->text, "AV1");
  // Compared as parsed objects, so key order doesn't count, but the date text has to come back
  // exactly, milliseconds and Z included.
  EXPECT_EQ(score->JSONDictionary(), nlohmann::json::parse(answer));  // all eleven keys back

  for (const char* json : {R"({"l":1})", R"({"l":1,"st":""})"}) {
    r = Decode<OBDOwnerScoreModel>(json, &error);
    ASSERT_NE(r.As<OBDOwnerScoreModel>(), nullptr);
    EXPECT_FALSE(r.As<OBDOwnerScoreModel>()->infoSyncTime.has_value()) << json;
    EXPECT_FALSE(r.As<OBDOwnerScoreModel>()->bonuses.has_value()) << json;
  }
  r = Decode<OBDOwnerScoreModel>(R"({"b":[]})", &error);
  ASSERT_TRUE(r.As<OBDOwnerScoreModel>()->bonuses.has_value());
  EXPECT_TRUE(r.As<OBDOwnerScoreModel>()->bonuses->empty());

  OBDOwnerScoreModel written;
  EXPECT_EQ(written.JSONDictionary(), nlohmann::json::object());
  written.promoted = ARNumber(false);
  EXPECT_EQ(written.JSONDictionary(), nlohmann::json({{"u", false}}));
}

// Every list an answer sizes has its own bound: at it the answer reads, one
// item more refuses the whole answer (code 2) before an item is made, and a
// bulletin's pictures past theirs refuse the page that holds it. An archive
// past a bound is refused the same way.
TEST(OBDModelLists, EachListReadsUpToItsBoundAndRefusesOneMore) {
  // Repeats one item n times. Starting from array() makes n = 0 give [] and not null.
  auto list = [](size_t n, const nlohmann::json& item) {
    nlohmann::json a = nlohmann::json::array();
    for (size_t i = 0; i < n; ++i) a.push_back(item);
    return a;
  };
  const nlohmann::json vehicle = nlohmann::json::object();
  // One row per list: the class the answer is read as, the bound, and a body holding n items. The
  // list may sit deeper than that class, as in a logon's score, where the bound still comes from
  // the score model. Bounds are the models' own constants, so a changed limit moves the test with
  // it.
  const struct {
    const char* what;
    const ARJSONClass* cls;
    size_t bound;
    std::function<nlohmann::json(size_t)> body;
  } cases[] = {
      {"hotlines", &OBDSPModel::ClassInfo(), OBDSPModel::kMaxHotlines,
       [&](size_t n) { return nlohmann::json{{"i", 7}, {"o", list(n, {{"n", "a"}})}}; }},
      {"staff", &OBDSPModel::ClassInfo(), OBDSPModel::kMaxWaiters,
       [&](size_t n) { return nlohmann::json{{"i", 7}, {"w", list(n, nlohmann::json::object())}}; }},
      {"bonuses", &OBDOwnerScoreModel::ClassInfo(), OBDOwnerScoreModel::kMaxBonuses,
       [&](size_t n) { return nlohmann::json{{"l", 1}, {"b", list(n, {{"p", 1}})}}; }},
      {"logon vehicles", &OBDLogonResultModel::ClassInfo(), OBDLogonResultModel::kMaxVehicles,
       [&](size_t n) { return nlohmann::json{{"v", list(n, vehicle)}}; }},
      {"score bonuses in a logon", &OBDLogonResultModel::ClassInfo(), OBDOwnerScoreModel::kMaxBonuses,
       [&](size_t n) { return nlohmann::json{{"s", {{"b", list(n, {{"p", 1}})}}}}; }},
      {"bulletin pictures", &OBDSPProclamationModel::ClassInfo(), OBDSPProclamationModel::kMaxPictures,
       [&](size_t n) { return nlohmann::json{{"t", "x"}, {"is", list(n, "P")}}; }},
      {"bulletin pictures in a page", &OBDQueryResultOfSPProclamationModel::ClassInfo(),
       OBDSPProclamationModel::kMaxPictures, [&](size_t n) {
         // The extra brace pair makes "i" an array of one bulletin; without it "i" would be the
         // bulletin object itself. The page holds a single item, so a refusal comes from the
         // pictures and not from the page's length.
         return nlohmann::json{{"c", 1}, {"i", {{{"t", "x"}, {"is", list(n, "P")}}}}};
       }},
  };
  for (const auto& c : cases) {
    // Runs the last accepted length and the first refused one, which catches a check that is off
    // by one in either direction.
    for (size_t n : {c.bound, c.bound + 1}) {
      const std::string text = c.body(n).dump();
      ARError error;
      ARJSONResult result = ARJSONHelper::JSONObjectWithData(reinterpret_cast<const uint8_t*>(text.data()),
                                                             text.size(), c.cls, 0, &error);
      if (n == c.bound) {
        ASSERT_NE(result.Model(), nullptr) << c.what;
        // The archive of what was read reads back; one with an item more does not.
        std::vector<uint8_t> archive = ARKeyedArchiver::ArchivedDataWithRootObject(*result.Model());
        // The list is exactly at its bound here, so the archive reader has to treat the bound as
        // inclusive, as the answer reader does.
        EXPECT_NE(ARKeyedArchiver::UnarchiveObjectWithData(archive.data(), archive.size(), *c.cls, &error), nullptr)
            << c.what;
      } else {
        EXPECT_TRUE(result.IsNone()) << c.what;
        EXPECT_EQ(error.Code(), 2) << c.what;
      }
    }
  }
  // An archive whose list grew past its bound is refused, not half read.
  nlohmann::json archive = {{"$class", "OBDSPModel"},
                            {"$root", {{"w", list(OBDSPModel::kMaxWaiters + 1, nlohmann::json::object())}}}};
  // Written by hand, since an answer past the bound yields no model to archive. "$class" names the
  // class and "$root" holds its fields, here with a staff list one over the bound.
  const std::string text = archive.dump();
  ARError error;
  EXPECT_EQ(ARKeyedArchiver::UnarchiveObjectWithData(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                                                     OBDSPModel::ClassInfo(), &error),
            nullptr);
}
