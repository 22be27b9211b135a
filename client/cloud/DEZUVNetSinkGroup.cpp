/*
 * Connects the service-provider slots of the online logic's network table to the provider,
 * maintenance, repair and rescue services. Each entry runs through DEZUVNetEntry or
 * DEZUVNetEntryWithBegin, whose lambda receives a request object, starts one service call or
 * picture download with it, and leaves that object to log and complete the outcome. The filing
 * entries share Commit and the listing entries share Query, so they differ only in their types,
 * converters and service function. Records handed to a completion are locals of the answer
 * callback: they are gone once it returns, so a completion has to copy what it wants to keep.
 */
#include "client/cloud/DEZUVNetSinkGroup.h"

#include <vector>

#include "client/cloud/ARJSONBudget.h"
#include "client/cloud/DEZUVNetGroupRecords.h"
#include "client/cloud/DEZUVNetPicture.h"
#include "client/cloud/DEZUVNetRequest.h"
#include "client/cloud/DEZUVNetSampleRecords.h"
#include "client/cloud/DEZUVNetSinkMgr.h"
#include "client/cloud/DEZUVNetSinkSample.h"
#include "client/cloud/DEZUVNetText.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "client/cloud/OBDMaintenancesService.h"
#include "client/cloud/OBDRepairsService.h"
#include "client/cloud/OBDRescuesService.h"
#include "client/cloud/OBDSPService.h"

namespace {
// The failure block of these entries: the line first, then the mapped
// code; neither for a call Stop cancelled.
template <class TRequest>
auto LoggedFailBlock(const TRequest& req, const char* text = " Fail") {
  return req.FailBlock(text, true);
}

// Picture ids come as zero-terminated texts of at most a record's 64 units.
std::string PictureID(const char16_t* picName) { return DEZUVNetTextFromUTF16(picName, 64); }

// The provider's pictures log before they complete, the success line before
// the file is written, and a failed write has no line of its own.
DEZUVNetPictureTexts ProviderPictureTexts() {
  DEZUVNetPictureTexts texts;
  texts.writeFail = nullptr;
  texts.logFirst = true;
  return texts;
}

// Files one appointment or rescue request and completes with a bare code, without any record.
// TModel is deduced from both the model and the service function, so a model and a function of
// different model types do not compile together.
template <class TDone, class TModel>
int Commit(void* context, TDone done, const char* name, int providerID, const _taguuid_t* vehicleID,
           std::shared_ptr<TModel> model,
           void (*call)(const std::string&, int32_t, std::shared_ptr<const TModel>, ARHTTPClient::Success,
                        ARHTTPClient::Failure)) {
  return DEZUVNetEntry(context, done, name, [&](const DEZUVNetRequest<TDone>& req) {
    // The model is null when the caller passed no session. The entry then ends here with -1 and
    // sends nothing, but still logs its line before completing, in the same order as an answered
    // call.
    if (!model) {
      req.LogThenComplete(" Fail", -1);
      return;
    }
    // The service takes the model as a shared pointer to const, so it shares ownership and the
    // model can outlive this entry for as long as the service holds it.
    call(DEZUVNetUuidToString(vehicleID), providerID, model,
         req.Guard([req](const CHttpRequest&, const CHttpResponse&, const ARJSONResult&) {
           req.LogThenComplete(" Suc", 0);
         }),
         LoggedFailBlock(req));
  });
}

// One page of appointments (62, 63) or rescue requests (64).
template <class TDone, class TRecord, class TModel, class TPage>
int Query(void* context, TDone done, const char* name, int providerID, const _taguuid_t* vehicleID, int startTime,
          int endTime, int count, int offset, void (*fill)(const TModel&, TRecord*),
          void (*call)(const std::string&, int32_t, int32_t, int32_t, const ARDate&, const ARDate&,
                       ARHTTPClient::Success, ARHTTPClient::Failure)) {
  // The Begin line is formatted from the caller's raw values before any request exists, so the log
  // shows the times as plain seconds, not as the dates sent to the service.
  return DEZUVNetEntryWithBegin(
      context, done, name,
      DEZUVNetFormat(" Begin,SPID=%d,BeginTime=%d,EndTime=%d,GetCnt=%d,StartOffset=%d", providerID, startTime,
                     endTime, count, offset),
      [&](const DEZUVNetRequest<TDone>& req) {
        // The service wants offset before count, the reverse of this function's parameters. For
        // count 20 and offset 40 it is passed 40, 20. Both are plain integers, so a swap would
        // compile and silently fetch another page.
        call(DEZUVNetUuidToString(vehicleID), providerID, offset, count, DEZUVNetDateOfSeconds(startTime),
             DEZUVNetDateOfSeconds(endTime),
             req.Guard([req, count, fill](const CHttpRequest&, const CHttpResponse&, const ARJSONResult& result) {
               // Filled and owned by this callback alone. The callback captures req, count and
               // fill by copy, so it does not depend on the entry's parameters still being there
               // when the answer comes.
               std::vector<TRecord> records;
               // TPage cannot be deduced from the arguments and has to be named. An answer that is
               // no such page leaves records empty and total 0, which still completes below with
               // code 0, as an empty list and not as a failure.
               const int total = DEZUVNetPageRecords<TPage>(result, count, fill, &records);
               const int n = static_cast<int>(records.size());
               // The total is the service's own figure and n is what is handed over. With count
               // 20, a page of 25 items and a total of 130, the line reads "
               // totalCnt=130,cutCnt=20" and the completion gets 130, 20 and the records. With n
               // at 0 the pointer may be null, so n must be looked at first.
               req.LogThenComplete(DEZUVNetFormat(" totalCnt=%d,cutCnt=%d", total, n).c_str(), 0, total, n,
                                   records.data());
             }),
             LoggedFailBlock(req));
      });
}
}  // namespace

// Finds the provider of a vehicle by its id alone; the search text is accepted for the slot's
// signature but plays no part. The completion gets code 0 with one group, -17 with null when the
// service names no provider, or the mapped code of a failed call.
int DEZUVNetSearchMyGroups(void* context, const char16_t* /*text*/, const _taguuid_t* vehicleID,
                           OLCBNNetSearchMyGroupsDone_t done) {
  return DEZUVNetEntry(context, done, "SearchMyGroups", [&](const DEZUVNetRequest<OLCBNNetSearchMyGroupsDone_t>& req) {
    // A vehicle has one provider: the first one; the others are not made.
    const ARJSONExpectScope expect(ARJSONExpect::Array(1));
    OBDSPService::GetMySPsWithVehicleID(
        DEZUVNetUuidToString(vehicleID),
        req.Guard([req](const CHttpRequest&, const CHttpResponse&, const ARJSONResult& result) {
          const std::vector<OBDSPModel*> providers = result.ArrayOf<OBDSPModel>();
          if (providers.empty()) {
            // This outcome logs two lines before its single completion, which LogThenComplete with
            // its one text cannot do, so both lines and the completion are spelled out inside
            // Outcome.
            req.Outcome([&](auto complete) {
              req.Log(" Suc");
              req.Log(" No Data");
              complete(-17, nullptr);
            });
            return;
          }
          // A vehicle has one provider: the first one the service names.
          tagOLCBNSPGroup_t group;
          // Whatever the conversion puts into the group is given back by DEZUVNetSPGroupRelease,
          // so every path from here on has to reach that call exactly once.
          DEZUVNetSPGroupFromModel(*providers.front(), &group);
          try {
            // The group must stay intact until the completion has returned. The release therefore
            // comes after this call, and again in the catch block, so that an exception from the
            // log or the completion does not skip it before passing on.
            req.LogThenComplete(" Suc", 0, &group);
          } catch (...) {
            DEZUVNetSPGroupRelease(&group);
            throw;
          }
          DEZUVNetSPGroupRelease(&group);
        }),
        LoggedFailBlock(req, " Fail1"));
  });
}

// The picture entries follow one path and differ only in the OBDSPService function that turns the
// picture id into a request: logo, waiter avatar or proclamation image. A wrong pairing would
// still compile, since each is given the same kind of text id.
int DEZUVNetGroupDownloadLogo(void* context, const char16_t* picName, const char* dstFile,
                              OLCBNNetGroupDownloadLogoDone_t done) {
  return DEZUVNetEntry(context, done, "GroupDownloadLogo", [&](const DEZUVNetPictureRequest& req) {
    DEZUVNetDownloadPicture(req, OBDSPService::RequestWithLogoID(PictureID(picName)), dstFile,
                            ProviderPictureTexts());
  });
}

int DEZUVNetGroupDownloadMemberPhoto(void* context, const char16_t* picName, const char* dstFile,
                                     OLCBNNetGroupDownloadMemberPhotoDone_t done) {
  return DEZUVNetEntry(context, done, "GroupDownloadMemberPhoto", [&](const DEZUVNetPictureRequest& req) {
    DEZUVNetDownloadPicture(req, OBDSPService::RequestWithWaiterAvatarID(PictureID(picName)), dstFile,
                            ProviderPictureTexts());
  });
}

int DEZUVNetGroupGetBulletinPic(void* context, const char16_t* picName, const char* dstFile,
                                OLCBNNetGroupGetBulletinPicDone_t done) {
  return DEZUVNetEntry(context, done, "GroupGetBulletinPic", [&](const DEZUVNetPictureRequest& req) {
    DEZUVNetDownloadPicture(req, OBDSPService::RequestWithProclamationImageID(PictureID(picName)), dstFile,
                            ProviderPictureTexts());
  });
}

// Lists a provider's bulletins; no vehicle is involved. Here offset comes before count, as the
// service has it, unlike in the session queries of this file.
int DEZUVNetGroupGetBulletins(void* context, int providerID, int offset, int count, int startTime, int endTime,
                              OLCBNNetGroupGetBulletinsDone_t done) {
  return DEZUVNetEntry(
      context, done, "GroupGetBulletins", [&](const DEZUVNetRequest<OLCBNNetGroupGetBulletinsDone_t>& req) {
        OBDSPService::GetProclamationsWithSPID(
            providerID, offset, count, DEZUVNetDateOfSeconds(startTime), DEZUVNetDateOfSeconds(endTime),
            req.Guard([req, count](const CHttpRequest&, const CHttpResponse&, const ARJSONResult& result) {
              std::vector<tagOLCBNSPBulletin_t> bulletins;
              // Releases the bulletins when the callback ends, also when filling them or
              // completing throws. It refers to the vector and so covers records added after this
              // point. Being declared after the vector, it is destroyed first, while the elements
              // still exist.
              struct Release {
                std::vector<tagOLCBNSPBulletin_t>& list;
                ~Release() {
                  for (auto& b : list) DEZUVNetSPBulletinRelease(&b);
                }
              } release{bulletins};
              const int total = DEZUVNetPageRecords<OBDQueryResultOfSPProclamationModel>(
                  result, count, &DEZUVNetSPBulletinFromModel, &bulletins);
              // The bulletin counts go to the completion only; the log line carries just " Suc",
              // unlike the session queries, which print both numbers.
              req.LogThenComplete(" Suc", 0, total, static_cast<int>(bulletins.size()), bulletins.data());
            }),
            LoggedFailBlock(req));
      });
}

// The conditional yields a shared pointer even for a null session, which is what lets Commit
// deduce its model type; a bare nullptr argument could not.
int DEZUVNetCommitMaintainSession(void* context, int providerID, const _taguuid_t* vehicleID,
                                  const tagOLCBNSPMaintainSession_t* session,
                                  OLCBNNetCommitMaintainSessionDone_t done) {
  return Commit(context, done, "CommitMaintainSession", providerID, vehicleID,
                session != nullptr ? DEZUVNetMaintainSessionToModel(*session) : nullptr,
                &OBDMaintenancesService::AppointWithVehicleID);
}

// Takes the same session record as a maintenance appointment. Only the converter and the service
// make it a repair, so those two have to be changed together.
int DEZUVNetCommitRepairSession(void* context, int providerID, const _taguuid_t* vehicleID,
                                const tagOLCBNSPMaintainSession_t* session, OLCBNNetCommitRepairSessionDone_t done) {
  return Commit(context, done, "CommitRepairSession", providerID, vehicleID,
                session != nullptr ? DEZUVNetRepairSessionToModel(*session) : nullptr,
                &OBDRepairsService::AppointWithVehicleID);
}

int DEZUVNetCommitSuccorSession(void* context, int providerID, const _taguuid_t* vehicleID,
                                const tagOLCBNSPSuccorSession_t* session, OLCBNNetCommitSuccorSessionDone_t done) {
  return Commit(context, done, "CommitSuccorSession", providerID, vehicleID,
                session != nullptr ? DEZUVNetSuccorSessionToModel(*session) : nullptr,
                &OBDRescuesService::RequestWithVehicleID);
}

// The completion, record, model and page types are all written out because the page type, last in
// Query's list, cannot be deduced, and naming it means naming those before it.
int DEZUVNetQueryMaintainSessions(void* context, int providerID, const _taguuid_t* vehicleID, int startTime,
                                  int endTime, int count, int offset, OLCBNNetQueryMaintainSessionsDone_t done) {
  return Query<OLCBNNetQueryMaintainSessionsDone_t, tagOLCBNSPMaintainSession_t, OBDAppointmentModel,
               OBDQueryResultOfAppointmentInfo>(context, done, "QueryMaintainSessions", providerID, vehicleID,
                                                startTime, endTime, count, offset, &DEZUVNetMaintainSessionFromModel,
                                                &OBDMaintenancesService::GetAppointmentsWithVehicleID);
}

// Shares record, page type and fill function with the maintenance query, so a change to
// DEZUVNetMaintainSessionFromModel affects both lists. The entry name is what tells their log
// lines apart.
int DEZUVNetQueryRepairSessions(void* context, int providerID, const _taguuid_t* vehicleID, int startTime,
                                int endTime, int count, int offset, OLCBNNetQueryRepairSessionsDone_t done) {
  return Query<OLCBNNetQueryRepairSessionsDone_t, tagOLCBNSPMaintainSession_t, OBDAppointmentModel,
               OBDQueryResultOfAppointmentInfo>(context, done, "QueryRepairSessions", providerID, vehicleID,
                                                startTime, endTime, count, offset, &DEZUVNetMaintainSessionFromModel,
                                                &OBDRepairsService::GetAppointmentsWithVehicleID);
}

int DEZUVNetQuerySuccorSessions(void* context, int providerID, const _taguuid_t* vehicleID, int startTime,
                                int endTime, int count, int offset, OLCBNNetQuerySuccorSessionsDone_t done) {
  return Query<OLCBNNetQuerySuccorSessionsDone_t, tagOLCBNSPSuccorSession_t, OBDRescueRequestModel,
               OBDQueryResultOfRescueRequestInfo>(context, done, "QuerySuccorSessions", providerID, vehicleID,
                                                  startTime, endTime, count, offset, &DEZUVNetSuccorSessionFromModel,
                                                  &OBDRescuesService::GetRequestsWithVehicleID);
}

// Expects a non-null sub-table, which DEZUVNetFillSinkMgr has zeroed beforehand. It sets slots
// only and starts no request.
void DEZUVNetFillGroupSink(tagOLCBNSinkGroupMgr_t* sink) {
  sink->SearchMyGroups = &DEZUVNetSearchMyGroups;
  sink->GroupDownloadLogo = &DEZUVNetGroupDownloadLogo;
  sink->GroupDownloadMemberPhoto = &DEZUVNetGroupDownloadMemberPhoto;
  sink->GroupGetBulletins = &DEZUVNetGroupGetBulletins;
  sink->GroupGetBulletinPic = &DEZUVNetGroupGetBulletinPic;
  sink->CommitMaintainSession = &DEZUVNetCommitMaintainSession;
  sink->CommitRepairSession = &DEZUVNetCommitRepairSession;
  sink->CommitSuccorSession = &DEZUVNetCommitSuccorSession;
  sink->QueryMaintainSessions = &DEZUVNetQueryMaintainSessions;
  sink->QueryRepairSessions = &DEZUVNetQueryRepairSessions;
  sink->QuerySuccorSessions = &DEZUVNetQuerySuccorSessions;
}
