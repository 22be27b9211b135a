#include "core/link/CVDAActorFreezeFrame.h"

#include "core/link/VSDAAnswer.h"

CVDAActorFreezeFrame::CVDAActorFreezeFrame(Obd2Core::CConfigCtrl* config)
    : CVDAActorPidTable(config, 2), m_pSensorReader(nullptr), m_sTroubleCode(0), m_nSkip(0)
{
}

CVDAActorFreezeFrame::~CVDAActorFreezeFrame()
{
    Stop();
    delete m_pSensorReader;
}

void CVDAActorFreezeFrame::SetSensorReader(CVDAPidReader* reader)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (reader == m_pSensorReader) return;
    delete m_pSensorReader;
    m_pSensorReader = reader;
}

int CVDAActorFreezeFrame::Start()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted != 0) return 0;
    const int result = StartReader();
    if (result != 0) return result;
    uint8_t all[CVDAPidReader::kBitmapSize] = {};
    m_pReader->GetSupportedPids(all);
    m_pReader->SetRequest(all);
    m_nStarted = 1;
    return 0;
}

int CVDAActorFreezeFrame::Stop()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    StopReader();
    delete m_pSensorReader;
    m_pSensorReader = nullptr;
    m_sTroubleCode = 0;
    m_nSkip = 0;
    m_nStarted = 0;
    return 0;
}

int CVDAActorFreezeFrame::Execute()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted == 0 || m_pReader == nullptr) return -2;
    // Without the sensor's reader the stored-code state is unknown.
    if (m_pSensorReader == nullptr) return -1;
    m_nSkip = 0;
    uint8_t request[CVDAPidReader::kBitmapSize] = {};
    request[0] = 0xC0;  // PIDs 01 and 02
    m_pSensorReader->SetRequest(request);
    // A gone link leaves the stored-code state unknown: that is no "nothing
    // stored", so the error goes back rather than a skipped frame.
    const int live01 = m_pSensorReader->Read(1);
    if (live01 != 0 && live01 != 10) return live01;
    const tagVSDAValues_t& live = m_pSensorReader->GetValues();
    m_sTroubleCode = static_cast<int16_t>(live.usPid02);
    // A status the car did not send is no "no codes": the frame is not
    // answered rather than skipped.
    const bool supports01 = m_pSensorReader->IsPidSupported(0x01) != 0;
    const bool supports02 = m_pSensorReader->IsPidSupported(0x02) != 0;
    if ((supports01 && VSDAHasAnswer(live, 0x01) == 0) || (supports02 && VSDAHasAnswer(live, 0x02) == 0)) {
        m_sTroubleCode = 0;
        return -1;
    }
    if ((live.ucPid01[0] & 0x7F) == 0 && supports01) {
        m_nSkip = 1;
        return 0;
    }
    // No code froze a frame: there is nothing to read in mode 02.
    if (m_sTroubleCode == 0 && supports02) {
        m_nSkip = 1;
        return 0;
    }
    return m_pReader->Read(1);
}

int CVDAActorFreezeFrame::GetSkipFlag() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_nSkip;
}

int16_t CVDAActorFreezeFrame::GetTroubleCode() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_sTroubleCode;
}
