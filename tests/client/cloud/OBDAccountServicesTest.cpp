// The account, vehicle and device services against the loopback service:
// methods, paths, bodies, the session cookie of the logon, and the
// service's failure texts.
#include <gtest/gtest.h>

#include <string>

#include "client/cloud/OBDAuthService.h"
#include "client/cloud/OBDDeviceService.h"
#include "client/cloud/OBDLogonResultModel.h"
#include "client/cloud/OBDOwnerScoreWithTextModel.h"
#include "client/cloud/OBDOwnerService.h"
#include "client/cloud/OBDVehiclesService.h"
#include "tools/cloud_sim/CCloudSim.h"
#include "tools/cloud_sim/CCloudSimAccounts.h"

namespace {
// Thirty-two hex digits need no escaping in a path, so the escaping checks below use other ids
// with spaces in them.
const std::string kVehicleID = "0123456789ABCDEF0123456789ABCDEF";

// Holds what one call came back with. The callbacks capture this object's address, so an Outcome
// must not be moved or leave scope until Wait has returned. The date and bytes fields are filled
// by lambdas in the tests, because the two callbacks made here serve JSON answers only.
struct Outcome {
  bool done = false;
  bool success = false;
  ARJSONResult result;
  ARError error;
  std::optional<ARDate> date;
  std::vector<uint8_t> bytes;
  // Copies the result out of the callback's reference, so the typed As<> lookups can run after the
  // call has ended.
  ARHTTPClient::Success OnSuccess() {
    return [this](const CHttpRequest&, const CHttpResponse&, const ARJSONResult& r) {
      done = success = true;
      result = r;
    };
  }
  // Leaves success false and keeps the error, from which FailureText later takes the service's
  // wording.
  ARHTTPClient::Failure OnFailure() {
    return [this](const CHttpRequest&, const CHttpResponse&, const ARError& e, const nlohmann::json&) {
      done = true;
      error = e;
    };
  }
  // An error without the suggestion key gives an empty string, so callers can stream the text into
  // an assertion or search it without a null check.
  std::string FailureText() const {
    const std::string* text = error.Find(kHttpErrRecoverySuggestionKey);
    return text != nullptr ? *text : std::string();
  }
};

// Gives each test its own simulator, while the API client and its base URL are static state shared
// by all tests. SetUp and TearDown therefore both reset that state.
class OBDAccountServicesTest : public ::testing::Test {
 protected:
  // The accounts are installed before the simulator starts, and the base URL is read only once it
  // runs. Any shared client left from before is released before the address changes.
  void SetUp() override {
    accounts = CCloudSimAccounts::Install(sim);
    ASSERT_TRUE(sim.Start(CCloudSimOptions()));
    OBDAPIClient::ReleaseSharedClient();
    OBDAPIClient::SetBaseURLString(sim.BaseURL());
  }
  // Lets go of the client while the simulator is still up, then clears the address so that no
  // later test inherits it.
  void TearDown() override {
    OBDAPIClient::ReleaseSharedClient();
    OBDAPIClient::SetBaseURLString("");
    sim.Stop();
  }
  // Waits for the whole shared client, not for one call, so a single Wait covers several calls
  // issued together.
  static void Wait() { OBDAPIClient::SharedClient().WaitUntilAllOperationsAreFinished(); }

  // Brings an account to the logged-on state that the profile and vehicle tests start from. The
  // owner and vehicle parts are present but empty, so what those tests later read back comes from
  // their own calls.
  void SignupAndLogon(const std::string& name, const std::string& password) {
    OBDOwnerSignupModel signup;
    signup.logonModel.emplace();
    signup.logonModel->logonName = name;
    signup.logonModel->password = password;
    signup.ownerModel.emplace();
    signup.vehicles.emplace();
    Outcome up, on;
    OBDOwnerService::SignupWithObject(signup, up.OnSuccess(), up.OnFailure());
    // The logon needs the account to exist, so the signup must be finished before it is sent.
    Wait();
    ASSERT_TRUE(up.success) << up.FailureText();
    OBDLogonModel logon;
    logon.logonName = name;
    logon.password = password;
    OBDAuthService::LogonWithObject(logon, on.OnSuccess(), on.OnFailure());
    Wait();
    ASSERT_TRUE(on.success) << on.FailureText();
  }

  CCloudSim sim;
  // A handle on the service's own store. Tests read it directly to check what arrived, without
  // going through the client under test.
  std::shared_ptr<CCloudSimAccounts> accounts;
};
}  // namespace

TEST_F(OBDAccountServicesTest, LogonSessionCarriesTheLaterCalls) {
  OBDOwnerSignupModel signup;
  signup.logonModel.emplace();
  signup.logonModel->logonName = "Tessa";
  signup.logonModel->password = "abc";
  signup.ownerModel.emplace();
  signup.ownerModel->nickname = "T";
  signup.vehicles.emplace();
  Outcome up;
  OBDOwnerService::SignupWithObject(signup, up.OnSuccess(), up.OnFailure());
  Wait();
  ASSERT_TRUE(up.success) << up.FailureText();
  auto* score = up.result.As<OBDOwnerScoreModel>();
  ASSERT_NE(score, nullptr);
  EXPECT_TRUE(score->infoSyncTime.has_value());
  // This is the well-known MD5 test value for "abc", written out so that the check does not rest
  // on the project's own MD5 helper.
  EXPECT_EQ(*accounts->Digest("Tessa"), "900150983cd24fb0d6963f7d28e17f72");

  // The same name again: the service's text for a taken name.
  Outcome again;
  OBDOwnerService::SignupWithObject(signup, again.OnSuccess(), again.OnFailure());
  // A wrong password.
  OBDLogonModel wrong;
  wrong.logonName = "Tessa";
  wrong.password = "abd";
  Outcome refused;
  OBDAuthService::LogonWithObject(wrong, refused.OnSuccess(), refused.OnFailure());
  // One wait serves both refusals: neither call depends on the other, and each reports to its own
  // Outcome.
  Wait();
  EXPECT_FALSE(again.success);
  // The wording is searched for inside the text, so anything the client puts around the service's
  // message does not matter.
  EXPECT_NE(again.FailureText().find("登录名已存在"), std::string::npos);
  EXPECT_FALSE(refused.success);
  EXPECT_NE(refused.FailureText().find("密码错误"), std::string::npos);

  OBDLogonModel logon;
  logon.logonName = "Tessa";
  logon.password = "abc";
  Outcome on;
  OBDAuthService::LogonWithObject(logon, on.OnSuccess(), on.OnFailure());
  Wait();
  ASSERT_TRUE(on.success) << on.FailureText();
  auto* result = on.result.As<OBDLogonResultModel>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(*result->info->nickname, "T");
  // The signup sent an empty list, and the logon must return a list that is present and empty, not
  // an absent one.
  ASSERT_TRUE(result->vehicles.has_value());
  EXPECT_TRUE(result->vehicles->empty());

  OBDChangePasswordModel change;
  change.theOldPassword = "abc";
  change.theNewPassword = "xyz";
  Outcome changed, off, afterOff;
  // These three calls depend on their order, hence a wait after each: the change needs the open
  // session, the logoff ends it, and the repeated change must then fail.
  OBDOwnerService::ChangePasswordWithObject(change, changed.OnSuccess(), changed.OnFailure());
  Wait();
  OBDAuthService::LogoffWithSuccess(off.OnSuccess(), off.OnFailure());
  Wait();
  OBDOwnerService::ChangePasswordWithObject(change, afterOff.OnSuccess(), afterOff.OnFailure());
  Wait();
  EXPECT_TRUE(changed.success) << changed.FailureText();
  EXPECT_TRUE(off.success) << off.FailureText();
  EXPECT_FALSE(afterOff.success);
  // Read after the refused second change too, so it also shows that the refusal left the stored
  // digest alone.
  EXPECT_EQ(*accounts->Digest("Tessa"), ARStringHelper::StringByMD5String("xyz"));

  // The first session cookie found becomes the reference, and each later one counts only if it is
  // identical. A new cookie in mid-session would leave the count below 3.
  std::string cookie;
  int withCookie = 0;
  for (const CCloudSimRecord& r : sim.Received()) {
    if ((r.path == "owner/password" || (r.method == "DELETE" && r.path == "auth")) &&
        r.Header("Cookie").rfind("sid=", 0) == 0) {
      if (cookie.empty()) cookie = r.Header("Cookie");
      withCookie += r.Header("Cookie") == cookie;
    }
    // Checked for each request of the test, signups included. The quotes are part of the search,
    // so a digest that happens to contain the letters abc does not match.
    EXPECT_EQ(r.body.find("\"abc\""), std::string::npos) << "a plain password on the wire: " << r.body;
  }
  EXPECT_EQ(withCookie, 3);  // password, logoff, and the refused password change after it
}

TEST_F(OBDAccountServicesTest, ProfileSyncAndAvatar) {
  SignupAndLogon("Ann", "pw");
  OBDOwnerModel profile;
  profile.nickname = "Annie";
  Outcome info;
  OBDOwnerService::UpdateInfoWithObject(profile, info.OnSuccess(), info.OnFailure());
  Wait();
  ASSERT_TRUE(info.success);
  EXPECT_EQ(accounts->Profile("Ann")["n"], "Annie");

  OBDOwnerSyncModel sync;
  sync.ownerModel = profile;
  // Creates the list with one default vehicle already in it, which is what makes at(0) valid on
  // the next line.
  sync.vehicles.emplace(1);
  sync.vehicles->at(0).basic.emplace();
  sync.vehicles->at(0).basic->vehicleID = kVehicleID;
  Outcome synced;
  OBDOwnerService::SyncInfoWithObject(sync, synced.OnSuccess(), synced.OnFailure());
  Wait();
  ASSERT_TRUE(synced.success);
  EXPECT_EQ(accounts->Vehicles("Ann").size(), 1u);

  Outcome avatar;
  OBDOwnerService::UpdateAvatarWithData({1, 2, 3}, "image/png", avatar.OnSuccess(), avatar.OnFailure());
  Wait();
  ASSERT_TRUE(avatar.success) << avatar.FailureText();
  auto* withText = avatar.result.As<OBDOwnerScoreWithTextModel>();
  ASSERT_NE(withText, nullptr);
  ASSERT_TRUE(withText->text.has_value());
  // The answer's text is the id of the new picture: the store must hold the three uploaded bytes
  // under it, and the profile must name the same id.
  EXPECT_EQ(accounts->Avatar(*withText->text), std::string("\x01\x02\x03", 3));
  EXPECT_EQ(accounts->Profile("Ann")["a"], *withText->text);

  // Only the built URL is examined here; the space in the id has to appear as %20.
  const CHttpRequest request = OBDOwnerService::RequestWithAvatarID("a b");
  EXPECT_NE(request.URL().find("/api/owner/avatar/a%20b"), std::string::npos) << request.URL();
}

TEST_F(OBDAccountServicesTest, VehicleCalls) {
  SignupAndLogon("Bo", "pw");
  OBDVehicleModel vehicle;
  vehicle.basic.emplace();
  vehicle.basic->vehicleID = kVehicleID;
  // These parts are present but empty, so the values checked in the store further down can only
  // come from the separate updates.
  vehicle.maintenance.emplace();
  vehicle.dynamic.emplace();
  vehicle.device.emplace();
  Outcome added, fundamental, maintenance, dynamic, device, avatar, binding;
  OBDVehiclesService::AddVehicleWithObject(vehicle, added.OnSuccess(), added.OnFailure());
  // The vehicle has to exist before the updates. The six calls after this wait may overlap, since
  // each can be checked on its own.
  Wait();
  OBDVehicleFundamentalModel basic = *vehicle.basic;
  basic.vehicleNumber = "京A 12345";
  // The path takes its id from the model, not from this argument: basic carries kVehicleID, and
  // the loop at the end checks that no PUT went to vehicles/ignored/fundamental.
  OBDVehiclesService::UpdateFundamentalWithVehicleID("ignored", basic, fundamental.OnSuccess(),
                                                     fundamental.OnFailure());
  OBDVehicleMaintenanceModel m;
  m.periodicMaintainTime = ARNumber(int32_t{6});
  OBDVehiclesService::UpdateMaintenanceWithVehicleID(kVehicleID, m, maintenance.OnSuccess(), maintenance.OnFailure());
  OBDVehicleDynamicModel d;
  d.currentMileage = ARNumber(int32_t{1234});
  OBDVehiclesService::UpdateDynamicWithVehicleID(kVehicleID, d, dynamic.OnSuccess(), dynamic.OnFailure());
  OBDVehicleDeviceBindingModel b;
  b.type = ARNumber(int32_t{1});
  OBDDeviceService::BindDeviceWithVehicleID(kVehicleID, b, device.OnSuccess(), device.OnFailure());
  OBDVehiclesService::UpdateAvatarWithVehicleID(kVehicleID, {9, 9}, "image/png", avatar.OnSuccess(),
                                                avatar.OnFailure());
  // Sends the same type, 1, as the binding above, so the stored value is 1 whichever of the two is
  // handled last.
  OBDDeviceService::RequestDeviceBindingWithVehicleID(kVehicleID, ARJSONBody(nlohmann::json({{"t", 1}})),
                                                      binding.OnSuccess(), binding.OnFailure());
  Wait();
  // Goes through pointers, because the callbacks wrote into these very objects.
  for (Outcome* o : {&added, &fundamental, &maintenance, &dynamic, &device, &avatar, &binding}) {
    EXPECT_TRUE(o->success) << o->FailureText();
  }
  EXPECT_NE(binding.result.As<OBDVehicleDeviceBindingModel>(), nullptr);
  const nlohmann::json stored = accounts->Vehicles("Bo").at(0);
  EXPECT_EQ(stored["f"]["vn"], "京A 12345");
  EXPECT_EQ(stored["m"]["mt"], 6);
  EXPECT_EQ(stored["d"]["m"], 1234);
  EXPECT_EQ(stored["b"]["t"], 1);
  const std::string avatarID = *avatar.result.As<OBDOwnerScoreWithTextModel>()->text;

  Outcome picture;
  // A picture comes back as raw bytes and its failure callback has no JSON argument, so the
  // Outcome callbacks do not fit here.
  OBDVehiclesService::GetAvatarWithAvatarID(
      avatarID,
      [&picture](const CHttpRequest&, const CHttpResponse&, const std::vector<uint8_t>& body) {
        picture.success = true;
        picture.bytes = body;
      },
      [&picture](const CHttpRequest&, const CHttpResponse&, const ARError& e) { picture.error = e; });
  Wait();
  EXPECT_EQ(picture.bytes, (std::vector<uint8_t>{9, 9}));

  Outcome deleted, missing;
  // The inner lambda refers to the caller's Outcome, not to a local of onDate, so it stays valid
  // after onDate returns for as long as that Outcome lives.
  auto onDate = [](Outcome& o) {
    return [&o](const CHttpRequest&, const CHttpResponse&, const std::optional<ARDate>& date) {
      o.success = true;
      o.date = date;
    };
  };
  OBDVehiclesService::DeleteVehicleWithVehicleID(kVehicleID, onDate(deleted), deleted.OnFailure());
  Wait();
  // Covers two things at once: an unknown vehicle must fail, and the spaces must survive the trip
  // through the path, which the loop below confirms.
  OBDVehiclesService::DeleteVehicleWithVehicleID("no such id", onDate(missing), missing.OnFailure());
  Wait();
  ASSERT_TRUE(deleted.success);
  ASSERT_TRUE(deleted.date.has_value());
  // The answer has milliseconds and the store whole seconds, so the division drops the fraction
  // before comparing.
  EXPECT_EQ(deleted.date->ms / 1000, accounts->SyncSeconds("Bo"));
  EXPECT_FALSE(missing.success);
  bool escaped = false;
  for (const CCloudSimRecord& r : sim.Received()) {
    if (r.method == "PUT") {
      EXPECT_NE(r.path, "vehicles/ignored/fundamental");
    }
    if (r.method == "DELETE" && r.path == "vehicles/no such id") escaped = true;  // the simulator sees it decoded
  }
  EXPECT_TRUE(escaped);
  EXPECT_NE(OBDVehiclesService::RequestWithAvatarID("x y").URL().find("/api/vehicles/avatar/x%20y"), std::string::npos);
}

TEST_F(OBDAccountServicesTest, DeletionDateOfTheAnswer) {
  // The answer's text read as a date: a good one, an empty one.
  sim.Stop();
  CCloudSim other;
  // Counts the answers: the first deletion gets a real time, later ones an empty string. The wait
  // between the two calls makes sure "A" is the one that gets the time.
  int n = 0;
  other.AddResource("DELETE", "vehicles/(\\w+)", [&n](const httplib::Request&, CCloudSimReply& reply) {
    reply.JSON(n++ == 0 ? "2014-05-01T08:00:00.000Z" : "");
  });
  ASSERT_TRUE(other.Start(CCloudSimOptions()));
  OBDAPIClient::ReleaseSharedClient();
  OBDAPIClient::SetBaseURLString(other.BaseURL());
  std::optional<ARDate> first, second;
  bool done1 = false, done2 = false;
  // No failure callback is given, so a failed call would show only as done1 staying false.
  OBDVehiclesService::DeleteVehicleWithVehicleID(
      "A", [&](const CHttpRequest&, const CHttpResponse&, const std::optional<ARDate>& d) { done1 = true, first = d; },
      nullptr);
  Wait();
  OBDVehiclesService::DeleteVehicleWithVehicleID(
      "B", [&](const CHttpRequest&, const CHttpResponse&, const std::optional<ARDate>& d) { done2 = true, second = d; },
      nullptr);
  Wait();
  EXPECT_TRUE(done1 && done2);
  ASSERT_TRUE(first.has_value());
  // Midnight UTC of that day is 1398902400 seconds; eight hours add 28800, giving 1398931200
  // seconds, or this many milliseconds.
  EXPECT_EQ(first->ms, 1398931200000);
  // Together with done2 this pins the rule that an empty text is still a success, only without a
  // date.
  EXPECT_FALSE(second.has_value());
  OBDAPIClient::ReleaseSharedClient();
  // The handler counts in a local of this test, so serving must end before the locals go away.
  other.Stop();
}
