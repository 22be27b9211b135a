/*
 * Gives typed access to the parts of a skin's data, which the TUnit base holds together with its
 * mutex. The short getters and setters name a member of CVISkinInfo and leave the work to GetPart
 * and SetPart. A setter compares, stores and calls InfoUpdated under the data mutex, then calls
 * OnUnitChanged after releasing it. Before the unit is initialised, every call here returns -1.
 */
#include "core/dashboard/CVISkin.h"

#include <cstring>

namespace Obd2Core {

CVISkin::CVISkin(const char* kindFolder, CConfigCtrl* config) : TUnit(kindFolder, config) {}

// The member pointer ties the caller's structure to the type of the part, so sizeof(T) fits both
// sides of the copy.
template <class T>
int CVISkin::GetPart(T* out, T CVISkinInfo::*part)
{
    if (IsInited() == 0 || out == nullptr) {
        return -1;
    }
    CSysAutoLock lock(GetDataMutex());
    std::memcpy(out, &(Data().*part), sizeof(T));
    return 0;
}

template <class T>
int CVISkin::SetPart(const T* in, T CVISkinInfo::*part)
{
    if (IsInited() == 0 || in == nullptr) {
        return -1;
    }
    {
        CSysAutoLock lock(GetDataMutex());
        // Identical bytes return success without marking the data as updated or reporting a
        // change.
        if (std::memcmp(in, &(Data().*part), sizeof(T)) == 0) {
            return 0;
        }
        std::memcpy(&(Data().*part), in, sizeof(T));
        InfoUpdated(1);
    }
    OnUnitChanged();
    return 0;
}

int CVISkin::GetBkFilePath(char path[512])
{
    if (IsInited() == 0 || path == nullptr) {
        return -1;
    }
    CSysAutoLock lock(GetDataMutex());
    std::memcpy(path, Data().m_szBkFilePath, 512);
    return 0;
}

int CVISkin::GetCir(tabVISkinCir_t* cir) { return GetPart(cir, &CVISkinInfo::m_stCir); }
int CVISkin::GetHalfCir(tabVISkinHalfCir_t* half) { return GetPart(half, &CVISkinInfo::m_stHalfCir); }
int CVISkin::GetDyna(tabVISkinDyna_t* dyna) { return GetPart(dyna, &CVISkinInfo::m_stDyna); }
int CVISkin::GetStrip(tabVISkinStrip_t* strip) { return GetPart(strip, &CVISkinInfo::m_stStrip); }
int CVISkin::GetText(tabVISkinText_t* text) { return GetPart(text, &CVISkinInfo::m_stText); }

int CVISkin::SetBkFilePath(const char* path)
{
    if (IsInited() == 0) {
        return -1;
    }
    // Null counts as empty text, so it removes the background path, whereas SetPart refuses null.
    const char* text = path != nullptr ? path : "";
    {
        CSysAutoLock lock(GetDataMutex());
        if (std::strncmp(text, Data().m_szBkFilePath, 512) == 0) {
            return 0;
        }
        // Zeroing first removes the tail of a longer old path, which GetBkFilePath would otherwise
        // hand out, as it copies all 512 bytes.
        std::memset(Data().m_szBkFilePath, 0, sizeof(Data().m_szBkFilePath));
        SysStrCpy(Data().m_szBkFilePath, sizeof(Data().m_szBkFilePath), text);
        InfoUpdated(1);
    }
    OnUnitChanged();
    return 0;
}

int CVISkin::SetCir(const tabVISkinCir_t* cir) { return SetPart(cir, &CVISkinInfo::m_stCir); }
int CVISkin::SetHalfCir(const tabVISkinHalfCir_t* half) { return SetPart(half, &CVISkinInfo::m_stHalfCir); }
int CVISkin::SetDyna(const tabVISkinDyna_t* dyna) { return SetPart(dyna, &CVISkinInfo::m_stDyna); }
int CVISkin::SetStrip(const tabVISkinStrip_t* strip) { return SetPart(strip, &CVISkinInfo::m_stStrip); }
int CVISkin::SetText(const tabVISkinText_t* text) { return SetPart(text, &CVISkinInfo::m_stText); }

} // namespace Obd2Core
