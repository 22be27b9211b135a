// OBDDashboardSkinsService.h - the cloud's skins of meter boards: a
// catalogue, files and pictures; no user list and no picture upload.
#pragma once

#include "client/cloud/OBDCatalogueService.h"
#include "client/cloud/OBDSkinModel.h"

class OBDDashboardSkinsService : public OBDCatalogueService {
 public:
  static constexpr const char* kBasePath = "skins/dashboards";

  // A page as OBDQueryResultOfSkinModel; a sort kind other than 1-3 sends
  // nothing and answers false.
  static bool GetSkinsWithQueryType(uint32_t queryType, uint32_t offset, uint32_t limit, Success success,
                                    Failure failure) {
    return GetPage(kBasePath, "OBDSkinQueryType", queryType, offset, limit, OBDQueryResultOfSkinModel::ClassInfo(),
                   std::move(success), std::move(failure));
  }
  static void GetSkinDataWithUnitID(const std::string& skinID, RawSuccess success, RawFailure failure) {
    GetData(kBasePath, skinID, std::move(success), std::move(failure));
  }
  static CHttpRequest RequestWithSkinImageID(const std::string& imageID) { return ImageRequest(kBasePath, imageID); }
};
