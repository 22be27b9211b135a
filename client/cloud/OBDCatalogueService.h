// OBDCatalogueService.h - what the unit services and the skin service share:
// a catalogue searched by page in one of three orders, raw file downloads
// and picture requests under the service's base path, and - for the unit
// kinds - the user's own list with its time of last change and the picture
// upload. Every operation takes the base path first; the kind classes
// (TOBDUnitsService, OBDDashboardSkinsService) supply it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/cloud/ARDate.h"
#include "client/cloud/OBDMyUnitModel.h"
#include "client/cloud/OBDService.h"

class OBDCatalogueService : public OBDService {
 public:
  using Success = ARHTTPClient::Success;
  using Failure = ARHTTPClient::Failure;
  using RawSuccess = ARHTTPClient::RawSuccess;
  using RawFailure = ARHTTPClient::RawFailure;
  // The service's time of last change of a list; none when the answer held
  // no text in the ISO form with milliseconds.
  using DateSuccess =
      std::function<void(const CHttpRequest& request, const CHttpResponse& response, std::optional<ARDate> date)>;

  // 1 "bytime", 2 "bydownloads", 3 "byrecommends"; null for any other kind.
  static const char* SortWord(uint32_t queryType);

  // GET base/{sort}?offset=..&limit=.. with resultClass. A sort kind outside
  // 1-3 sends nothing and answers false ("exception" names the refusal in
  // the log); true when the request was started.
  static bool GetPage(const std::string& base, const char* exception, uint32_t queryType, uint32_t offset,
                      uint32_t limit, const ARJSONClass& resultClass, Success success, Failure failure);
  // GET base/{id}/data, the body bytes as they came.
  static void GetData(const std::string& base, const std::string& id, RawSuccess success, RawFailure failure);
  // An unsent GET of base/image/{image}.
  static CHttpRequest ImageRequest(const std::string& base, const std::string& imageID);
  // GET base/lastupdatetime: one JSON text, turned into a date.
  static void GetLastUpdateTime(const std::string& base, DateSuccess success, Failure failure);
  // PUT base/{id}/image, multipart with one file part "image" named "noname";
  // the answer is the picture's new id as a JSON text.
  static void PutImage(const std::string& base, const std::string& id, const std::vector<uint8_t>& data,
                       const std::string& mimeType, Success success, Failure failure);
  // GET base: the user's units, each with its file.
  static void GetMyUnits(const std::string& base, Success success, Failure failure);
  // PUT base: the list as a jsonex body (part i is the file of unit i); the
  // answer is the list's new time of last change.
  static void PutMyUnits(const std::string& base, std::vector<OBDMyUnitModel> units, DateSuccess success,
                         Failure failure);
};
