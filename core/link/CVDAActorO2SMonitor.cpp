/*
 * Reads the oxygen-sensor tests in two levels: for each sensor its list of supported tests, then
 * each listed test's value. Execute rebuilds the whole result under the mutex, and the getters
 * look up that snapshot by sensor number and position. Start needs a sensor reader to have been
 * set, and Execute needs a successful Start.
 */
#include "core/link/CVDAActorO2SMonitor.h"

#include <cstring>

#include "core/link/driver/Obd2Lib.h"

CVDAActorO2SMonitor::CVDAActorO2SMonitor(Obd2Core::CConfigCtrl* config)
    : CVDAActor(config), m_pSensorReader(nullptr), m_nStarted(0)
{
}

CVDAActorO2SMonitor::~CVDAActorO2SMonitor()
{
    Stop();
    delete m_pSensorReader;
}

void CVDAActorO2SMonitor::SetSensorReader(CVDAPidReader* reader)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Passing the reader already held must not delete it.
    if (reader == m_pSensorReader) return;
    delete m_pSensorReader;
    m_pSensorReader = reader;
}

int CVDAActorO2SMonitor::Start()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted != 0) return 0;
    if (m_pSensorReader == nullptr) return -1;
    m_nStarted = 1;
    return 0;
}

int CVDAActorO2SMonitor::Stop()
{
    // The sensor reader survives a stop, so Start can succeed again without a new one.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_sensors.clear();
    m_nMissed = 0;
    m_nStarted = 0;
    return 0;
}

int CVDAActorO2SMonitor::Execute()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted == 0) return -2;
    m_sensors.clear();
    m_nMissed = 0;
    // The old results are already cleared here, so on other protocols the getters report no
    // sensors along with the -20.
    if (Obd2LibIsLegacyProtocol() == 0) return -20;
    const int sensors = Obd2LibCountO2Sensors();
    for (int i = 0; i < sensors; ++i) {
        tagSensor_t sensor;
        sensor.nSensorNo = Obd2LibGetO2SensorNo(i);
        tagObd2PidResult_t support{};
        // A failed list read counts as one miss, and the sensor still gets its entry. The function
        // returns 0 even with misses, so GetMissedCount tells whether the result is complete.
        if (Obd2LibReadMode5Tests(sensor.nSensorNo, &support) != 0) ++m_nMissed;
        const int tests = Obd2LibCountMode5Supported(&support);
        for (int j = 0; j < tests; ++j) {
            tagTest_t test;
            std::memset(&test, 0, sizeof(test));
            test.ucTestId = Obd2LibGetMode5Supported(&support, j);
            tagObd2PidResult_t one{};
            one.nCount = 1;
            // The driver writes the value straight into the local test. If a sensor lists three
            // tests and one read fails, two are stored and the miss count rises by one.
            one.pData = &test.value;
            if (Obd2LibReadMode5Test(sensor.nSensorNo, test.ucTestId, &one) != 0) {
                ++m_nMissed;
                continue;
            }
            sensor.tests.push_back(test);
        }
        Obd2FreeSupportList(&support);
        m_sensors.push_back(std::move(sensor));
    }
    return 0;
}

// The pointer refers into m_sensors, so callers hold the mutex for as long as they use it; the
// next Execute or Stop invalidates it.
const CVDAActorO2SMonitor::tagSensor_t* CVDAActorO2SMonitor::FindSensor(int sensorNo) const
{
    for (const tagSensor_t& s : m_sensors) {
        if (s.nSensorNo == sensorNo) return &s;
    }
    return nullptr;
}

int CVDAActorO2SMonitor::GetCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_sensors.size());
}

int CVDAActorO2SMonitor::GetSensorNo(int index) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (index < 0 || index >= static_cast<int>(m_sensors.size())) return 0;
    return m_sensors[static_cast<size_t>(index)].nSensorNo;
}

int CVDAActorO2SMonitor::GetMissedCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_nMissed;
}

int CVDAActorO2SMonitor::GetValueCount(int sensorNo) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const tagSensor_t* s = FindSensor(sensorNo);
    return s == nullptr ? 0 : static_cast<int>(s->tests.size());
}

int CVDAActorO2SMonitor::GetValue(int sensorNo, int position, uint8_t* testId, tagObd2O2TestValue_t* value) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const tagSensor_t* s = FindSensor(sensorNo);
    // On -4 neither output is written; otherwise either pointer may be null if that part is not
    // wanted.
    if (s == nullptr || position < 0 || position >= static_cast<int>(s->tests.size())) return -4;
    const tagTest_t& t = s->tests[static_cast<size_t>(position)];
    if (testId != nullptr) *testId = t.ucTestId;
    if (value != nullptr) *value = t.value;
    return 0;
}
