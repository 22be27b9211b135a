// DEZUVNetSinkSample.h - the tour entries of the network table (22-24):
// upload a tour with its sample file, search a vehicle's tours, download
// one tour's sample file.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/cloud/ARJSONResult.h"
#include "client/cloud/ARNumber.h"
#include "online/core/net/OLCBNSinkMgr.h"
#include "platform/http/CHttpResponse.h"

int DEZUVNetUploadSample(void* context, const _taguuid_t* vehicleID, const tagOLCBNTourInfo_t* tourInfo,
                         const char* tourFile, OLCBNNetUploadSampleDone_t done);
int DEZUVNetSearchSamples(void* context, const _taguuid_t* vehicleID, int startTime, int endTime, int offset,
                          int count, OLCBNNetSearchSamplesDone_t done);
int DEZUVNetDownloadSample(void* context, const _taguuid_t* tourID, const char* dstFile,
                           OLCBNNetDownloadSampleDone_t done);

// Whether a failed sample upload is the service's own answer that it holds
// the sample already: a failure status with the service's JSON failure text
// containing "已存在" - not a login-name text, nor any other page.
bool DEZUVNetIsSampleAlreadyStored(const CHttpResponse& response, const nlohmann::json& errorJSON);

// How many items of a page the core is handed: at most the number it
// asked for (never negative), whatever the page holds.
int DEZUVNetPageCount(size_t items, int wanted);
// A page's total as the core takes it: a negative or missing one counts 0.
int DEZUVNetPageTotal(const ARNumber& total);

// The records of a search page of TPage: at most the number wanted, each
// zeroed and filled from the item at its position; answers the total (0 for
// an answer that is no such page).
template <class TPage, class TModel, class TRecord>
int DEZUVNetPageRecords(const ARJSONResult& result, int wanted, void (*fill)(const TModel&, TRecord*),
                        std::vector<TRecord>* records) {
  records->clear();
  const auto* page = result.As<TPage>();
  if (page == nullptr) return 0;
  const auto items = page->Items();
  records->resize(static_cast<size_t>(DEZUVNetPageCount(items.size(), wanted)));
  for (size_t i = 0; i < records->size(); ++i) fill(*items[i], &(*records)[i]);
  return DEZUVNetPageTotal(page->totalCount);
}
