#include "core/link/CVDAActorVehicleInfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/link/driver/Obd2Lib.h"

CVDAActorVehicleInfo::CVDAActorVehicleInfo(Obd2Core::CConfigCtrl* config)
    : CVDAActor(config), m_nStarted(0), m_support{}
{
    CVDAActorVehicleInfo::Reset();
}

CVDAActorVehicleInfo::~CVDAActorVehicleInfo() { Stop(); }

void CVDAActorVehicleInfo::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::memset(m_vin, 0, sizeof(m_vin));
    std::memset(&m_calIds, 0, sizeof(m_calIds));
    std::memset(&m_cvns, 0, sizeof(m_cvns));
}

int CVDAActorVehicleInfo::Supports(int infoType) const
{
    return Obd2LibCountMode9Ecus(&m_support, infoType);
}

int CVDAActorVehicleInfo::Start()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted != 0) return 0;
    Obd2FreeSupportList(&m_support);
    const int result = Obd2LibReadMode9Supported(&m_support);
    if (result != 0) {
        Reset();
        Obd2FreeSupportList(&m_support);
        return result;
    }
    m_nStarted = 1;
    return 0;
}

int CVDAActorVehicleInfo::Stop()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Reset();
    Obd2FreeSupportList(&m_support);
    m_nStarted = 0;
    return 0;
}

int CVDAActorVehicleInfo::Execute()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted == 0) return -2;
    Reset();
    if (Supports(2) > 0) {
        char vin[OBD2_VIN_BUFFER] = {};
        Obd2LibReadVin(vin);
        std::memcpy(m_vin, vin, sizeof(m_vin));
        m_vin[sizeof(m_vin) - 1] = 0;
    }
    const int calEcus = Supports(4);
    if (calEcus > 0) {
        std::vector<tagObd2CalIdValue_t> records(static_cast<size_t>(calEcus));
        std::memset(static_cast<void*>(records.data()), 0, sizeof(tagObd2CalIdValue_t) * records.size());
        tagObd2PidResult_t list{};
        list.nCount = calEcus;
        list.pData = records.data();
        Obd2LibReadCalId(&list);
        const int filled = std::clamp(static_cast<int>(list.nCount), 0, calEcus);
        for (int e = 0; e < filled && m_calIds.nCount < OBD2_MAX_CALID; ++e) {
            const tagObd2CalIdValue_t& r = records[static_cast<size_t>(e)];
            const int n = std::clamp(static_cast<int>(r.nCount), 0, OBD2_MAX_CALID);
            for (int i = 0; i < n && m_calIds.nCount < OBD2_MAX_CALID; ++i) {
                std::memcpy(m_calIds.szIds[m_calIds.nCount++], r.szIds[i], sizeof(r.szIds[i]));
            }
        }
    }
    const int cvnEcus = Supports(6);
    if (cvnEcus > 0) {
        std::vector<tagObd2CvnValue_t> records(static_cast<size_t>(cvnEcus));
        std::memset(static_cast<void*>(records.data()), 0, sizeof(tagObd2CvnValue_t) * records.size());
        tagObd2PidResult_t list{};
        list.nCount = cvnEcus;
        list.pData = records.data();
        Obd2LibReadCvn(&list);
        const int filled = std::clamp(static_cast<int>(list.nCount), 0, cvnEcus);
        for (int e = 0; e < filled && m_cvns.nCount < OBD2_MAX_CVN; ++e) {
            const tagObd2CvnValue_t& r = records[static_cast<size_t>(e)];
            const int n = std::clamp(static_cast<int>(r.nCount), 0, OBD2_MAX_CVN);
            for (int i = 0; i < n && m_cvns.nCount < OBD2_MAX_CVN; ++i) {
                std::memcpy(m_cvns.szCvns[m_cvns.nCount++], r.szCvns[i], sizeof(r.szCvns[i]));
            }
        }
    }
    return 0;
}

int CVDAActorVehicleInfo::GetVin(char out[20]) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted == 0) return -1;
    if (out == nullptr) return -4;
    if (Supports(2) <= 0) return -20;
    std::memset(out, 0, 20);
    std::memcpy(out, m_vin, 19);
    return 0;
}

int CVDAActorVehicleInfo::GetCalId(tagObd2CalIdValue_t* out) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted == 0) return -1;
    if (out == nullptr) return -4;
    if (Supports(4) <= 0) return -20;
    *out = m_calIds;
    return 0;
}

int CVDAActorVehicleInfo::GetCvn(tagObd2CvnValue_t* out) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted == 0) return -1;
    if (out == nullptr) return -4;
    if (Supports(6) <= 0) return -20;
    *out = m_cvns;
    return 0;
}

int CVDAActorVehicleInfo::GetIpt(tagObd2IptValue_t* out) const
{
    (void)out;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted == 0) return -1;
    return -20;  // in-use performance tracking is not read
}
