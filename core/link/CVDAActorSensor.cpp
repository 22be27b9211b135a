/*
 * Reads live values through the base class's reader and accumulates which PIDs have been
 * requested. The usual order is Start, SetRequest, then repeated Execute calls; Stop frees the
 * reader and clears the accumulated bitmap.
 */
#include "core/link/CVDAActorSensor.h"

#include <cstring>

CVDAActorSensor::CVDAActorSensor(Obd2Core::CConfigCtrl* config)
    : CVDAActorPidTable(config, 1)
{
    std::memset(m_requested, 0, sizeof(m_requested));
}

// Inside a destructor this calls this class's own Stop, so the reader is gone before the base
// destructor runs.
CVDAActorSensor::~CVDAActorSensor() { Stop(); }

int CVDAActorSensor::Start()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted != 0) return 0;
    const int result = StartReader();
    if (result != 0) return result;
    std::memset(m_requested, 0, sizeof(m_requested));
    m_nStarted = 1;
    return 0;
}

int CVDAActorSensor::Stop()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    StopReader();
    std::memset(m_requested, 0, sizeof(m_requested));
    m_nStarted = 0;
    return 0;
}

int CVDAActorSensor::Execute()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted == 0 || m_pReader == nullptr) return -2;
    const int result = m_pReader->Read(0);
    // Result 10, nothing due, still counts as requested; other errors leave the bitmap as it was.
    // Bits only accumulate: 0xC0 from one run and 0x08 from the next give 0xC8.
    if (result == 0 || result == 10) {
        uint8_t effective[CVDAPidReader::kBitmapSize] = {};
        m_pReader->GetEffectivePids(effective);
        for (int i = 0; i < CVDAPidReader::kBitmapSize; ++i) m_requested[i] |= effective[i];
    }
    return result;
}

void CVDAActorSensor::SetRequest(const uint8_t bitmap[CVDAPidReader::kBitmapSize])
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted != 0 && m_pReader != nullptr) m_pReader->SetRequest(bitmap);
}

void CVDAActorSensor::GetRequestedPids(uint8_t out[CVDAPidReader::kBitmapSize]) const
{
    if (out == nullptr) return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Needs no started check, since Stop zeroes the bitmap.
    std::memcpy(out, m_requested, sizeof(m_requested));
}

CVDAPidReader* CVDAActorSensor::CloneReader() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted == 0 || m_pReader == nullptr) return nullptr;
    return m_pReader->Clone();
}

int CVDAActorSensor::IsStarted() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_nStarted;
}
