/*
 * Manages the lifetime of one PID reader for the derived actors, which set m_nStarted themselves
 * after StartReader succeeds. The getters need both the flag and the reader, and take the mutex
 * that the derived Start and Stop hold.
 */
#include "core/link/CVDAActorPidTable.h"

#include <cstring>
#include <new>

CVDAActorPidTable::CVDAActorPidTable(Obd2Core::CConfigCtrl* config, uint32_t service)
    : CVDAActor(config), m_pReader(nullptr), m_nStarted(0), m_uiService(service)
{
}

CVDAActorPidTable::~CVDAActorPidTable() { delete m_pReader; }

int CVDAActorPidTable::StartReader()
{
    if (m_pReader == nullptr) {
        m_pReader = new (std::nothrow) CVDAPidReader(m_uiService, m_pConfig);
        if (m_pReader == nullptr) return -1;
    }
    const int result = m_pReader->Start();
    if (result != 0) {
        // Freeing the failed reader makes the next attempt begin with a new one.
        delete m_pReader;
        m_pReader = nullptr;
    }
    return result;
}

void CVDAActorPidTable::StopReader()
{
    if (m_pReader != nullptr) m_pReader->Stop();
    delete m_pReader;
    m_pReader = nullptr;
}

void CVDAActorPidTable::GetSupportedPids(uint8_t out[CVDAPidReader::kBitmapSize]) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted != 0 && m_pReader != nullptr) m_pReader->GetSupportedPids(out);
}

void CVDAActorPidTable::GetValues(tagVSDAValues_t* out) const
{
    // A null target is refused before either branch writes the full table.
    if (out == nullptr) return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted != 0 && m_pReader != nullptr) {
        *out = m_pReader->GetValues();
    } else {
        std::memset(out, 0, sizeof(*out));
    }
}
