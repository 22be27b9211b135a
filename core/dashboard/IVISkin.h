#pragma once
// A skin: the background picture of a board and one part record per graphic
// type. Every operation answers -1 while the skin is not initialised.

#include "core/dashboard/VISkinRecords.h"
#include "core/foundation/IUnitBase.h"

namespace Obd2Core {

class IVISkin : public IUnitBase {
public:
    virtual int GetBkFilePath(char path[512]) = 0;
    virtual int GetCir(tabVISkinCir_t* cir) = 0;
    virtual int GetHalfCir(tabVISkinHalfCir_t* half) = 0;
    virtual int GetDyna(tabVISkinDyna_t* dyna) = 0;
    virtual int GetStrip(tabVISkinStrip_t* strip) = 0;
    virtual int GetText(tabVISkinText_t* text) = 0;
    // A path of 512 characters or more leaves the background empty.
    virtual int SetBkFilePath(const char* path) = 0;
    virtual int SetCir(const tabVISkinCir_t* cir) = 0;
    virtual int SetHalfCir(const tabVISkinHalfCir_t* half) = 0;
    virtual int SetDyna(const tabVISkinDyna_t* dyna) = 0;
    virtual int SetStrip(const tabVISkinStrip_t* strip) = 0;
    virtual int SetText(const tabVISkinText_t* text) = 0;

protected:
    ~IVISkin() = default;
};

} // namespace Obd2Core
