// TDEZUVNetUnitEntries.h - the seven shapes of the unit and skin entries of
// the network table, written once; each entry (DEZUVNetUnitEntries.h) is one
// of them with its kind and its log name.
//
// A kind (TDEZUVNetUnitKind over a unit service, or DEZUVNetSkinKind) gives
// the service's catalogue search, file download and picture request, the
// page class and the record of a search item; the unit kinds also give the
// user-list operations of their service.
//
// Shapes: Search (entries 25, 28, 35, 45), Picture download (26, 29, 36,
// 46), File download (27, 30, 37, 47), Picture upload (31, 38, 48), Sync
// time (32, 39, 49), List download (33, 40, 50), List upload (34, 41, 51).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "client/cloud/DEZUVNetPicture.h"
#include "client/cloud/DEZUVNetRequest.h"
#include "client/cloud/DEZUVNetText.h"
#include "client/cloud/DEZUVNetReadFile.h"
#include "client/cloud/DEZUVNetUnitConvert.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "client/cloud/DEZUVNetWorkPath.h"
#include "client/cloud/DEZUVNetWriteFile.h"
#include "client/cloud/OBDDashboardSkinsService.h"
#include "client/cloud/OBDUnitModel.h"
#include "online/core/OLRecordConverters.h"

// A unit kind over its service; Record is the search item's record.
template <class Service, class Record>
struct TDEZUVNetUnitKind {
  using Page = OBDQueryResultOfUnitModel;
  using Item = OBDUnitModel;
  using SearchRecord = Record;
  using UnitService = Service;
  static bool Search(uint32_t kind, uint32_t offset, uint32_t limit, OBDCatalogueService::Success success,
                     OBDCatalogueService::Failure failure) {
    return Service::GetUnitsWithQueryType(kind, offset, limit, std::move(success), std::move(failure));
  }
  static void File(const std::string& id, OBDCatalogueService::RawSuccess success,
                   OBDCatalogueService::RawFailure failure) {
    Service::GetUnitDataWithUnitID(id, std::move(success), std::move(failure));
  }
  static CHttpRequest Picture(const std::string& imageID) { return Service::RequestWithUnitImageID(imageID); }
};

struct DEZUVNetSkinKind {
  using Page = OBDQueryResultOfSkinModel;
  using Item = OBDSkinModel;
  using SearchRecord = tagOLCBNUnitIdxWithPic_t;
  static bool Search(uint32_t kind, uint32_t offset, uint32_t limit, OBDCatalogueService::Success success,
                     OBDCatalogueService::Failure failure) {
    return OBDDashboardSkinsService::GetSkinsWithQueryType(kind, offset, limit, std::move(success), std::move(failure));
  }
  static void File(const std::string& id, OBDCatalogueService::RawSuccess success,
                   OBDCatalogueService::RawFailure failure) {
    OBDDashboardSkinsService::GetSkinDataWithUnitID(id, std::move(success), std::move(failure));
  }
  static CHttpRequest Picture(const std::string& imageID) { return OBDDashboardSkinsService::RequestWithSkinImageID(imageID); }
};

namespace dezuv_unit_detail {
inline void Fill(const OBDUnitModel& m, tagOLCBNUnitIdxWithPic_t* r) { DEZUVNetUnitIdxWithPicFromModel(m, r); }
inline void Fill(const OBDSkinModel& m, tagOLCBNUnitIdxWithPic_t* r) { DEZUVNetUnitIdxWithPicFromModel(m, r); }
inline void Fill(const OBDUnitModel& m, tagOLCBNUnitIdx_t* r) { DEZUVNetUnitIdxFromModel(m, r); }

// A time of last change as whole seconds since 1970, toward zero, within int32.
inline int32_t SyncSeconds(const ARDate& date) {
  const int64_t s = date.ms / 1000;
  return static_cast<int32_t>(std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The date block of a sync-time answer: an answer without a readable time
// is a failure (-1), never the time 0, which the login would take as a
// version.
template <class Done>
OBDCatalogueService::DateSuccess SyncTimeBlock(const DEZUVNetRequest<Done>& req) {
  return req.Guard([req](const CHttpRequest&, const CHttpResponse&, std::optional<ARDate> date) {
    if (!date) {
      req.FailCode(-1);
      return;
    }
    const int32_t seconds = SyncSeconds(*date);
    if (req.Complete(0, seconds)) req.Log(" Suc syncTime=%d", seconds);
  });
}
}  // namespace dezuv_unit_detail

// Search: a page of the kind's catalogue. A sort kind outside 1-3 completes
// -4 at once and sends nothing. At most `count` items are handed over (an
// answer never sizes the online logic's copy past what it asked for); a
// negative total counts 0.
template <class Kind, class Done>
int DEZUVNetUnitSearch(const char* name, void* context, int offset, int sortKind, int count, Done done) {
  return DEZUVNetEntryWithBegin(
      context, done, name, DEZUVNetFormat(" Begin Offset:%d,SortKind=%d,GetCnt=%d", offset, sortKind, count),
      [&](const DEZUVNetRequest<Done>& req) {
        const uint32_t wanted = count > 0 ? static_cast<uint32_t>(count) : 0;
        const bool sent = Kind::Search(
            sortKind < 0 ? 0 : static_cast<uint32_t>(sortKind), offset > 0 ? static_cast<uint32_t>(offset) : 0, wanted,
            req.Guard([req, wanted](const CHttpRequest&, const CHttpResponse&, const ARJSONResult& result) {
              using Record = typename Kind::SearchRecord;
              int32_t total = 0;
              std::vector<Record> records;
              if (const auto* page = result.As<typename Kind::Page>()) {
                total = std::max(page->totalCount.IntValue(), 0);
                const auto items = page->Items();
                records.resize(std::min<size_t>(items.size(), wanted));
                for (size_t i = 0; i < records.size(); ++i) dezuv_unit_detail::Fill(*items[i], &records[i]);
              }
              const int n = static_cast<int>(records.size());
              if (req.Complete(0, total, n, records.empty() ? nullptr : records.data())) {
                req.Log(" Suc TotalCnt=%d,CurCount=%d", total, n);
              }
            }),
            req.FailBlock());
        if (!sent) req.FailCode(-4);
      });
}

// Picture download: the kind's picture of that id, saved to dstFile.
template <class Kind>
int DEZUVNetUnitPicture(const char* name, void* context, const char16_t* picName, const char* dstFile,
                        int (*done)(void*, int)) {
  return DEZUVNetEntry(context, done, name, [&](const DEZUVNetPictureRequest& req) {
    if (picName == nullptr || dstFile == nullptr) return static_cast<void>(req.FailCode(-1));
    const std::string id = DEZUVNetTextFromUTF16(picName, static_cast<size_t>(SysWcsLen(picName)));
    DEZUVNetDownloadPicture(req, Kind::Picture(id), dstFile);
  });
}

// File download: the kind's file of that id, written to dstFile through a
// temporary file; -1 and writeFailText when it cannot be written.
template <class Kind, class Done>
int DEZUVNetUnitFile(const char* name, const char* writeFailText, void* context, const _taguuid_t* id,
                     const char* dstFile, Done done) {
  return DEZUVNetEntry(context, done, name, [&](const DEZUVNetRequest<Done>& req) {
    if (id == nullptr || dstFile == nullptr) return static_cast<void>(req.FailCode(-1));
    Kind::File(DEZUVNetUuidToString(id),
               req.Guard([req, path = std::string(dstFile), writeFailText](
                             const CHttpRequest&, const CHttpResponse&, const std::vector<uint8_t>& body) {
                 if (DEZUVNetWriteFile(body, path) == 1) {
                   req.Succeed();
                 } else {
                   req.FailCode(-1, writeFailText);
                 }
               }),
               req.FailBlock());
  });
}

// Picture upload: the picture file of a unit as "image/png"; the answer is
// the picture's new id, handed over in a zeroed 64-unit buffer (63 units at
// most). A file that cannot be read completes -1 at once and sends nothing;
// an answer that holds no id is -1.
template <class Kind, class Done>
int DEZUVNetUnitPicUpload(const char* name, void* context, const _taguuid_t* id, const char* picFile, Done done) {
  return DEZUVNetEntry(context, done, name, [&](const DEZUVNetRequest<Done>& req) {
    std::vector<uint8_t> bytes;
    if (id == nullptr || !DEZUVNetReadFile(picFile, &bytes)) {
      return static_cast<void>(req.FailCode(-1));
    }
    Kind::UnitService::UpdateMyUnitImageWithUnitID(
        DEZUVNetUuidToString(id), bytes, "image/png",
        req.Guard([req](const CHttpRequest&, const CHttpResponse&, const ARJSONResult& result) {
          const nlohmann::json* json = result.JSON();
          if (json == nullptr || !json->is_string() || json->get_ref<const std::string&>().empty()) {
            return static_cast<void>(req.FailCode(-1));
          }
          char16_t picture[64];
          DEZUVNetTextToUTF16(json->get<std::string>(), picture, 64);
          req.Succeed(picture);
        }),
        req.FailBlock());
  });
}

// Sync time: the time of the last change of the user's list of the kind.
template <class Kind, class Done>
int DEZUVNetUnitSyncTime(const char* name, void* context, Done done) {
  return DEZUVNetEntry(context, done, name, [&](const DEZUVNetRequest<Done>& req) {
    Kind::UnitService::GetMyLastUpdateTime(dezuv_unit_detail::SyncTimeBlock(req), req.FailBlock());
  });
}

// List download: the user's list of the kind, its files written into the
// work folder; the record lives until the completion has returned. Anything
// but a list of units (an id that is not one, a file that cannot be written,
// an answer that is no array) is -1.
template <class Kind, class Done>
int DEZUVNetUnitListDownload(const char* name, void* context, Done done) {
  return DEZUVNetEntry(context, done, name, [&](const DEZUVNetRequest<Done>& req) {
    Kind::UnitService::GetMyUnits(
        req.Guard([req](const CHttpRequest&, const CHttpResponse&, const ARJSONResult& result) {
          if (result.ModelArray() == nullptr) return static_cast<void>(req.FailCode(-1));
          tagOLCBNMyUnits_t record;
          if (DEZUVNetMyUnitsFromModels(result.ArrayOf<OBDMyUnitModel>(), DEZUVNetWorkPath(), &record) != 0) {
            return static_cast<void>(req.FailCode(-1));
          }
          req.Succeed(&record);
          OLFreeCBNMyUnits(&record);
        }),
        req.FailBlock());
  });
}

// List upload: the record's units with their files; a file that cannot be
// read completes -1 at once and sends nothing. The answer is the list's new
// time of last change.
template <class Kind, class Done>
int DEZUVNetUnitListUpload(const char* name, void* context, const tagOLCBNMyUnits_t* units, Done done) {
  return DEZUVNetEntry(context, done, name, [&](const DEZUVNetRequest<Done>& req) {
    std::vector<OBDMyUnitModel> models;
    if (DEZUVNetMyUnitsToModels(units, &models) != 0) return static_cast<void>(req.FailCode(-1));
    Kind::UnitService::UpdateMyUnits(std::move(models), dezuv_unit_detail::SyncTimeBlock(req), req.FailBlock());
  });
}
