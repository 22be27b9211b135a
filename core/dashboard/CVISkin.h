/*
 * Gives access to one skin's background path and its five part records through getter and setter
 * pairs, with storage and syncing left to TUnit. The aliases fix the two encodings: the sync tool
 * combines its head with base info 1, the file tool a head with picture attributes and base info
 * 0. CVISkinCtrlInfo peeks the unit kind with these same two heads, so changing either one also
 * changes how kinds are detected.
 */
#pragma once
// A skin: the unit framework's unit over CVISkinInfo. Its unit file and sync
// buffer carry the pictures it names; loading restores them as files in the
// skin's own folder.

#include "core/dashboard/CVISkinInfo.h"
#include "core/dashboard/IVISkin.h"
#include "core/dashboard/TVISkinInfoBDBaseInfo.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComUnitHead.h"
#include "core/foundation/TBDSComUnitHeadWithPicAttr.h"
#include "core/foundation/TUnit.h"

namespace Obd2Core {

using VISkinSyncHead = TBDSComUnitHead<CVISkinInfo, 1u, 1u, 1u>;
using VISkinFileHead = TBDSComUnitHeadWithPicAttr<CVISkinInfo, 1u, 1u, 0u>;
using VISkinSyncTool = TBDSComDataTool<VISkinSyncHead, TVISkinInfoBDBaseInfo<1u>, CVISkinInfo, 0>;
using VISkinFileTool = TBDSComDataTool<VISkinFileHead, TVISkinInfoBDBaseInfo<0u>, CVISkinInfo, 1>;

class CVISkin : public TUnit<IVISkin, VISkinSyncTool, VISkinFileTool, CVISkinInfo> {
public:
    CVISkin(const char* kindFolder, CConfigCtrl* config);
    ~CVISkin() override = default;

    // The compiler does not check the 512, since the parameter is a plain char pointer; it matches
    // the size of m_szBkFilePath.
    int GetBkFilePath(char path[512]) override;
    int GetCir(tabVISkinCir_t* cir) override;
    int GetHalfCir(tabVISkinHalfCir_t* half) override;
    int GetDyna(tabVISkinDyna_t* dyna) override;
    int GetStrip(tabVISkinStrip_t* strip) override;
    int GetText(tabVISkinText_t* text) override;
    int SetBkFilePath(const char* path) override;
    int SetCir(const tabVISkinCir_t* cir) override;
    int SetHalfCir(const tabVISkinHalfCir_t* half) override;
    int SetDyna(const tabVISkinDyna_t* dyna) override;
    int SetStrip(const tabVISkinStrip_t* strip) override;
    int SetText(const tabVISkinText_t* text) override;

private:
    // The member pointer, such as &CVISkinInfo::m_stCir, picks the record. T is deduced from both
    // arguments, so a mismatched pair does not compile.
    template <class T>
    int GetPart(T* out, T CVISkinInfo::*part);
    template <class T>
    int SetPart(const T* in, T CVISkinInfo::*part);
};

} // namespace Obd2Core
