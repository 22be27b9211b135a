/*
 * Turns each catalogue operation into one call on the shared client, with its path built below the
 * base that the caller passes in. Answers come back by three routes: made into models of a named
 * class, handed over as raw bytes, or passed through DateOf, which stands between the client and a
 * caller that wants a date. GetPage alone can refuse before anything is sent; the other operations
 * go straight to the client.
 */
#include "client/cloud/OBDCatalogueService.h"

#include <memory>

#include "client/cloud/ARJSONBudget.h"
#include "client/cloud/ARDateHelper.h"
#include "systemlib/system/systemapi.h"

namespace {
// Wraps the caller's success in one that reads the answer's text as a date.
ARHTTPClient::Success DateOf(OBDCatalogueService::DateSuccess success) {
  // The caller's callback is moved into the closure, so it lives as long as the client keeps the
  // wrapper.
  return [success = std::move(success)](const CHttpRequest& request, const CHttpResponse& response,
                                        const ARJSONResult& result) {
    std::optional<ARDate> date;
    const nlohmann::json* json = result.JSON();
    // The type is tested first because get<std::string> throws on any other JSON type. An answer
    // without a text is not turned into a failure: success still runs, with an empty date the
    // caller has to check for.
    if (json != nullptr && json->is_string()) date = ARDateHelper::DateWithISODateInMsecString(json->get<std::string>());
    if (success) success(request, response, date);
  };
}
}  // namespace

// The word goes into the path as it stands, and GetPage takes null as its sign to refuse, so a new
// order needs just a case here.
const char* OBDCatalogueService::SortWord(uint32_t queryType) {
  switch (queryType) {
    case 1:
      return "bytime";
    case 2:
      return "bydownloads";
    case 3:
      return "byrecommends";
    default:
      return nullptr;
  }
}

// On a refusal neither callback runs, so the return value is the caller's sole notice. Base
// "skins/dashboards" with kind 2, offset 20 and limit 10 asks for
// "skins/dashboards/bydownloads?offset=20&limit=10".
bool OBDCatalogueService::GetPage(const std::string& base, const char* exception, uint32_t queryType, uint32_t offset,
                                  uint32_t limit, const ARJSONClass& resultClass, Success success, Failure failure) {
  const char* word = SortWord(queryType);
  if (word == nullptr) {
    SysLog("%s: Not supported query type: %d", exception, static_cast<int>(queryType));
    return false;
  }
  // The counts go as the unsigned values they are: no text is formatted in.
  const std::string path = base + "/" + word + "?offset=" + std::to_string(offset) + "&limit=" + std::to_string(limit);
  // Has to be a named local: it then lasts until the return and covers the GetPath call, while an
  // unnamed temporary would end at its own semicolon.
  const ARJSONExpectScope expect(ARJSONExpect::Page(limit));  // the page's items beyond it are not made
  Client().GetPath(path, &resultClass, std::move(success), std::move(failure));
  return true;
}

void OBDCatalogueService::GetData(const std::string& base, const std::string& id, RawSuccess success,
                                  RawFailure failure) {
  Client().GetPath(base + "/" + Escape(id) + "/data", std::move(success), std::move(failure));
}

CHttpRequest OBDCatalogueService::ImageRequest(const std::string& base, const std::string& imageID) {
  return Client().RequestWithMethod("GET", base + "/image/" + Escape(imageID));
}

void OBDCatalogueService::GetLastUpdateTime(const std::string& base, DateSuccess success, Failure failure) {
  // No result class is given, as DateOf reads the plain JSON itself.
  Client().GetPath(base + "/lastupdatetime", nullptr, DateOf(std::move(success)), std::move(failure));
}

void OBDCatalogueService::PutImage(const std::string& base, const std::string& id, const std::vector<uint8_t>& data,
                                   const std::string& mimeType, Success success, Failure failure) {
  // The block holds its own copies of the bytes and the type, so it does not depend on the
  // caller's references when the client runs it.
  Client().PutPath(
      base + "/" + Escape(id) + "/image",
      [data, mimeType](CHttpMultipartFormData& form) { form.AppendPartWithFileData(data, "image", "noname", mimeType); },
      nullptr, std::move(success), std::move(failure));
}

void OBDCatalogueService::GetMyUnits(const std::string& base, Success success, Failure failure) {
  const ARJSONExpectScope expect(ARJSONExpect::Array());  // the list of the user's units
  Client().GetPath(base, &OBDMyUnitModel::ClassInfo(), std::move(success), std::move(failure));
}

void OBDCatalogueService::PutMyUnits(const std::string& base, std::vector<OBDMyUnitModel> units, DateSuccess success,
                                     Failure failure) {
  ARJSONBody::Models body;
  body.reserve(units.size());
  // Units are moved, not copied, since each carries its file; their order is kept because it pairs
  // each unit with its part.
  for (OBDMyUnitModel& unit : units) body.push_back(std::make_shared<OBDMyUnitModel>(std::move(unit)));
  Client().PutPath(base, ARJSONBody(std::move(body)), &OBDMyUnitModel::ClassInfo(), nullptr, DateOf(std::move(success)),
                   std::move(failure));
}
