// CloudUnitListFuzz.h - the user's list of units as the service answers it,
// decoded and turned into the online logic's record with its files, in a
// temporary work folder of the process.
//
// What must hold: no crash; every file lands in the work folder, named by a
// 32-digit id, and nothing else appears beside the work folder; a refused
// list writes nothing; a record that was made names, for each unit, its
// file in the work folder holding that unit's bytes.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/cloud/ARJSONHelper.h"
#include "client/cloud/DEZUVNetUnitConvert.h"
#include "online/core/OLRecordConverters.h"

// Selector bits of the cloud-answer target that route an input here: both
// top bits (bit 0 still picks jsonex).
inline constexpr uint8_t kFuzzUnitListSelector = 0xC0;

namespace cloud_unit_list_fuzz {
inline std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    }
    closedir(d);
  }
  return names;
}

inline bool IsIdName(const std::string& name) {
  if (name.size() != 32) return false;
  for (char c : name) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// The process's folder: <tmp>/kv_unit_list_XXXXXX with "work" inside,
// removed at exit (kept in a plain array, which outlives the exit handler).
inline char g_base[512];
inline const std::string& Base() {
  static const std::string base = [] {
    const char* tmp = getenv("TMPDIR");
    std::string dir = std::string(tmp != nullptr && tmp[0] != 0 ? tmp : "/tmp") + "/kv_unit_list_XXXXXX";
    if (dir.size() >= sizeof(g_base) || mkdtemp(dir.data()) == nullptr) abort();
    mkdir((dir + "/work").c_str(), 0700);
    memcpy(g_base, dir.c_str(), dir.size() + 1);
    atexit([] {
      const std::string work = std::string(g_base) + "/work";
      for (const std::string& name : Names(work)) unlink((work + "/" + name).c_str());
      rmdir(work.c_str());
      rmdir(g_base);
    });
    return dir;
  }();
  return base;
}

inline std::string ReadAll(const std::string& path) {
  std::string out;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) out.append(buf, n);
    fclose(f);
  }
  return out;
}
}  // namespace cloud_unit_list_fuzz

inline int FuzzUnitListDownload(const uint8_t* data, size_t size, bool jsonex) {
  namespace f = cloud_unit_list_fuzz;
  const std::string work = f::Base() + "/work";
  ARError error;
  ARJSONResult result =
      ARJSONHelper::JSONObjectWithData(data, size, &OBDMyUnitModel::ClassInfo(), kARJSONReadingAllowFragments,
                                       jsonex ? kARMIMETypeJSONEx : kARMIMETypeJSON, &error);
  if (result.ModelArray() == nullptr) return 0;
  const std::vector<OBDMyUnitModel*> models = result.ArrayOf<OBDMyUnitModel>();
  tagOLCBNMyUnits_t record;
  const int code = DEZUVNetMyUnitsFromModels(models, work, &record);

  if (f::Names(f::Base()) != std::vector<std::string>{"work"}) abort();  // nothing beside the work folder
  const std::vector<std::string> files = f::Names(work);
  for (const std::string& name : files) {
    if (!f::IsIdName(name)) abort();
  }
  if (code == 0) {
    if (record.unitCount != static_cast<int32_t>(models.size())) abort();
    for (int32_t i = 0; i < record.unitCount; ++i) {
      const std::string path(record.unitFiles[i]);
      if (path.compare(0, work.size() + 1, work + "/") != 0 || !f::IsIdName(path.substr(work.size() + 1))) abort();
      // The last unit of a repeated id wins its file.
      bool later = false;
      for (int32_t k = i + 1; k < record.unitCount; ++k) later |= strcmp(record.unitFiles[k], record.unitFiles[i]) == 0;
      const ARBytes& bytes = models[static_cast<size_t>(i)]->data;
      if (!later && f::ReadAll(path) != (bytes ? std::string(bytes->begin(), bytes->end()) : std::string())) abort();
    }
    OLFreeCBNMyUnits(&record);
  } else if (record.unitCount != 0 || record.unitFiles != nullptr) {
    abort();  // a refused list leaves an empty record
  }
  for (const std::string& name : files) unlink((work + "/" + name).c_str());
  return 0;
}
