#pragma once
// The information of a skin: the common unit part, the board's background
// picture and the five part records, one per graphic type.

#include "core/dashboard/VISkinRecords.h"
#include "core/foundation/CUnitComInfo.h"

namespace Obd2Core {

class CVISkinInfo : public CUnitComInfo {
public:
    CVISkinInfo();
    ~CVISkinInfo() override = default;

    // The common part, no background, the parts with their defaults.
    void Reset() override;
    void CopyInfoTo(CVISkinInfo& other) const;

    // The defaults of a new skin's parts (both pointers self-rendered).
    static void DefaultCir(tabVISkinCir_t* cir);
    static void DefaultHalfCir(tabVISkinHalfCir_t* half);
    static void DefaultDyna(tabVISkinDyna_t* dyna);
    static void DefaultStrip(tabVISkinStrip_t* strip);
    static void DefaultText(tabVISkinText_t* text);

    char m_szBkFilePath[512];
    tabVISkinCir_t m_stCir;
    tabVISkinHalfCir_t m_stHalfCir;
    tabVISkinDyna_t m_stDyna;
    tabVISkinStrip_t m_stStrip;
    tabVISkinText_t m_stText;
};

} // namespace Obd2Core
