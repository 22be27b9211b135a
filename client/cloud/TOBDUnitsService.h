// TOBDUnitsService.h - the seven operations of a unit service, the same for
// meter-board, diagnosis and warning units; Kind names the base path
// (Kind::kBasePath). Identifiers are percent-escaped into paths.
#pragma once

#include "client/cloud/OBDCatalogueService.h"
#include "client/cloud/OBDUnitModel.h"

template <class Kind>
class TOBDUnitsService : public OBDCatalogueService {
 public:
  // A page of the catalogue as OBDQueryResultOfUnitModel. A sort kind other
  // than 1-3 sends nothing and answers false.
  static bool GetUnitsWithQueryType(uint32_t queryType, uint32_t offset, uint32_t limit, Success success,
                                    Failure failure) {
    return GetPage(Kind::kBasePath, "OBDUnitQueryType", queryType, offset, limit, OBDQueryResultOfUnitModel::ClassInfo(),
                   std::move(success), std::move(failure));
  }
  static void GetUnitDataWithUnitID(const std::string& unitID, RawSuccess success, RawFailure failure) {
    GetData(Kind::kBasePath, unitID, std::move(success), std::move(failure));
  }
  static CHttpRequest RequestWithUnitImageID(const std::string& imageID) {
    return ImageRequest(Kind::kBasePath, imageID);
  }
  static void GetMyLastUpdateTime(DateSuccess success, Failure failure) {
    GetLastUpdateTime(Kind::kBasePath, std::move(success), std::move(failure));
  }
  static void UpdateMyUnitImageWithUnitID(const std::string& unitID, const std::vector<uint8_t>& data,
                                          const std::string& mimeType, Success success, Failure failure) {
    PutImage(Kind::kBasePath, unitID, data, mimeType, std::move(success), std::move(failure));
  }
  static void GetMyUnits(Success success, Failure failure) {
    OBDCatalogueService::GetMyUnits(Kind::kBasePath, std::move(success), std::move(failure));
  }
  static void UpdateMyUnits(std::vector<OBDMyUnitModel> units, DateSuccess success, Failure failure) {
    PutMyUnits(Kind::kBasePath, std::move(units), std::move(success), std::move(failure));
  }
};
