#pragma once
// Installs the application's data pack "logic_pack.db" below the work folder
// and loads the vehicle-type catalogue of the interface language.
//
// The controller creates the worker at Init with the shipped pack's path and
// the language, runs it once on "Obd2LogicMainThread" while it starts, reads
// its results while it opens accounts and deletes it at teardown. Run:
//  - empties "logic_net/" (stale downloads of an earlier run);
//  - reads the shipped pack's version (plain) and the installed copy's
//    "pack/ol_pack_data.db" (safe-file check, restored from ".sto" when it can);
//  - same version: extracts only the files missing from "pack/";
//    else (another version, or no readable copy): empties "pack/", extracts
//    every file, and copies the pack to "ol_pack_data.db" with its ".crc" and
//    ".sto" once everything was extracted and the catalogue read;
//  - loads the catalogue (embedded file 3), extracting its pictures into
//    "pack/vehicle_type/", and keeps the interface language's part.
// Nothing is deleted or written when the work-folder paths cannot be built.
// No lock of its own: only the main thread uses it.
#include <cstdint>

#include "core/foundation/DataPack.h"
#include "online/core/IOLWorker.h"
#include "online/core/OLLanguageKind.h"
#include "online/core/device/COLPackDataInfo.h"
#include "online/core/device/COLVTInfoMgr.h"

class COLVTCtrlInfo;

class COLWorkerInitPackData : public IOLWorker {
public:
    // Stores both; nothing is read yet. A path of 512 bytes or more is kept
    // empty (the run then answers -4).
    COLWorkerInitPackData(const char* srcPackPath, int languageKind);
    ~COLWorkerInitPackData() override;
    COLWorkerInitPackData(const COLWorkerInitPackData&) = delete;
    COLWorkerInitPackData& operator=(const COLWorkerInitPackData&) = delete;

    // 10 once the worker has run. Else the installation's result: 0; -9 the
    // shipped pack cannot be opened; -20 an unsupported head, or a truncated
    // or inconsistent pack or catalogue; -1 no work path, or a file could not
    // be written (the installed copy is then not written, so the next start
    // tries again); -4 no source path. A failed version read of the shipped
    // pack leaves the worker able to run again.
    int Run() override;

    bool IsDone() const { return m_iDone != 0; }

    // The catalogue of the language, or null (no pack, no catalogue, or no
    // part for the language). Owned by the worker.
    COLVTInfoMgr* GetVTInfoMgr() const { return m_pVTInfoMgr; }
    const COLPackDataInfo& GetPackDataInfo() const { return m_packInfo; }
    // Paths of the installed pack's files; empty until a run extracted them.
    const char* GetConfigFile() const { return m_packInfo.GetConfigFile(); }
    const char* GetDefUserFile() const { return m_packInfo.GetDefUserFile(); }
    const char* GetVehicleTypeFile() const { return m_packInfo.GetVehicleTypeFile(); }

    // Ready-made units: the count of a list, and its pack at index 0..count-1
    // as a file data pack (the descriptor is zeroed first). 0; -4 null pack
    // or index out of range.
    int GetSkinPackCnt() const;
    int GetSkinPackAt(int index, Obd2Core::tagDataPack_t* pack) const;
    int GetVIUnitPackCnt() const;
    int GetVIUnitPackAt(int index, Obd2Core::tagDataPack_t* pack) const;
    int GetDiagUnitPackCnt() const;
    int GetDiagUnitPackAt(int index, Obd2Core::tagDataPack_t* pack) const;
    int GetWarnUnitPackCnt() const;
    int GetWarnUnitPackAt(int index, Obd2Core::tagDataPack_t* pack) const;

private:
    int Install(uint32_t shippedVersion);
    int LoadCatalogue(const char* picFolder);
    int GetPackAt(int list, int index, Obd2Core::tagDataPack_t* pack) const;

    int m_iDone;
    char m_szSrcPackPath[512];
    int m_iLanguageKind;
    COLPackDataInfo m_packInfo;
    COLVTInfoMgr* m_pVTInfoMgr;
    COLVTCtrlInfo* m_pLoading;  // the whole catalogue, only during Run
};
