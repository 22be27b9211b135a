/*
 * Start asks the driver which info types the ECUs supply and keeps that list; Execute consults it
 * to choose what to read and fills the stored values, which the getters copy out. Start must
 * succeed before Execute or a getter does any work, and Stop drops both the list and the values.
 * They share one recursive mutex, so a method that holds it may call Reset, which locks it again.
 */
#include "core/link/CVDAActorVehicleInfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/link/driver/Obd2Lib.h"

namespace {

// Reads one record per answering ECU (calibration ids or verification
// numbers) and appends the texts of every filled record to into, up to the
// record's own capacity.
template <typename Record, int Max, int Width>
void CollectTexts(int ecus, int (*read)(tagObd2PidResult_t*), char (Record::*texts)[Max][Width], Record& into)
{
    if (ecus <= 0) return;
    std::vector<Record> records(static_cast<size_t>(ecus));
    // A record the driver leaves untouched keeps nCount 0 and so adds no text.
    std::memset(static_cast<void*>(records.data()), 0, sizeof(Record) * records.size());
    tagObd2PidResult_t list{};
    list.nCount = ecus;
    list.pData = records.data();
    read(&list);
    // The driver's count is held to 0..ecus so that the loop cannot run past records.
    const int filled = std::clamp(static_cast<int>(list.nCount), 0, ecus);
    for (int e = 0; e < filled && into.nCount < Max; ++e) {
        const Record& r = records[static_cast<size_t>(e)];
        const int n = std::clamp(static_cast<int>(r.nCount), 0, Max);
        // ECU order is kept. With room for them, two ECUs giving 1 and 2 texts fill slot 0, then
        // slots 1 and 2, and into.nCount ends at 3.
        for (int i = 0; i < n && into.nCount < Max; ++i) {
            std::memcpy((into.*texts)[into.nCount++], (r.*texts)[i], Width);
        }
    }
}

}  // namespace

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
    // The ECU count serves twice: above 0 means the type is supplied, and Execute passes it on as
    // the number of records to allocate.
    return Obd2LibCountMode9Ecus(&m_support, infoType);
}

int CVDAActorVehicleInfo::Start()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted != 0) return 0;
    Obd2FreeSupportList(&m_support);
    const int result = Obd2LibReadMode9Supported(&m_support);
    // A failed read leaves m_nStarted at 0, so a later Start asks the car again.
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
    // Values of an earlier run must not outlive a read that brings nothing this time.
    Reset();
    if (Supports(2) > 0) {
        char vin[OBD2_VIN_BUFFER] = {};
        Obd2LibReadVin(vin);
        std::memcpy(m_vin, vin, sizeof(m_vin));
        // Ends the text whatever the driver put in the last byte.
        m_vin[sizeof(m_vin) - 1] = 0;
    }
    CollectTexts(Supports(4), Obd2LibReadCalId, &tagObd2CalIdValue_t::szIds, m_calIds);
    CollectTexts(Supports(6), Obd2LibReadCvn, &tagObd2CvnValue_t::szCvns, m_cvns);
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
