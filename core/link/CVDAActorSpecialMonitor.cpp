#include "core/link/CVDAActorSpecialMonitor.h"

#include <algorithm>
#include <cstring>

#include "core/link/driver/Obd2Lib.h"

namespace {

// One pass over the supported test ids of either form (legacy or CAN, each
// with its own driver operations and list record): every id is read with one
// list per answering ECU at the most, and the tests of every filled list are
// appended to out. Returns the last read's result.
template <typename List, typename Test>
int ReadEveryTest(const tagObd2PidResult_t* support, int (*countSupported)(const tagObd2PidResult_t*),
                  int (*countEcus)(const tagObd2PidResult_t*, int32_t),
                  uint8_t (*getSupported)(const tagObd2PidResult_t*, int32_t),
                  int (*readTest)(int32_t, tagObd2PidResult_t*), std::vector<Test>& out)
{
    const int ids = countSupported(support);
    int ecus = 1;
    for (int i = 0; i < ids; ++i) {
        ecus = std::max(ecus, countEcus(support, getSupported(support, i)));
    }
    int result = 0;
    std::vector<List> lists(static_cast<size_t>(ecus));
    for (int i = 0; i < ids; ++i) {
        const uint8_t id = getSupported(support, i);
        std::memset(static_cast<void*>(lists.data()), 0, sizeof(List) * lists.size());
        tagObd2PidResult_t list{};
        list.nCount = ecus;
        list.pData = lists.data();
        result = readTest(id, &list);
        const int filled = std::clamp(static_cast<int>(list.nCount), 0, ecus);
        for (int e = 0; e < filled; ++e) {
            const List& l = lists[static_cast<size_t>(e)];
            if (l.pTests != nullptr) out.insert(out.end(), l.pTests, l.pTests + std::max(0, l.nCount));
        }
        for (List& l : lists) delete[] l.pTests;
    }
    return result;
}

}  // namespace

CVDAActorSpecialMonitor::CVDAActorSpecialMonitor(Obd2Core::CConfigCtrl* config)
    : CVDAActor(config), m_nKind(0), m_nStarted(0), m_nSupportFailed(0), m_legacySupport{}, m_canSupport{}
{
}

CVDAActorSpecialMonitor::~CVDAActorSpecialMonitor()
{
    Stop();
}

void CVDAActorSpecialMonitor::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_items.clear();
    m_values.clear();
}

void CVDAActorSpecialMonitor::FreeLists()
{
    Obd2FreeSupportList(&m_legacySupport);
    Obd2FreeSupportList(&m_canSupport);
}

int CVDAActorSpecialMonitor::ReadSupport()
{
    FreeLists();
    int result = 0;
    if (Obd2LibIsLegacyProtocol2() != 0) {
        m_nKind = 1;
        result = Obd2LibReadMode6Supported(&m_legacySupport);
    } else if (Obd2LibIsCanProtocol() != 0) {
        m_nKind = 2;
        result = Obd2LibReadCanMode6Supported(&m_canSupport);
    } else {
        m_nKind = 0;
    }
    if (result != 0) {
        FreeLists();
        m_nKind = 0;
    }
    m_nSupportFailed = result != 0 ? 1 : 0;
    return result;
}

int CVDAActorSpecialMonitor::Start()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted != 0) return 0;
    // A car that does not answer now may still answer a later read: the
    // connection goes on, and Execute asks again.
    ReadSupport();
    m_nStarted = 1;
    return 0;
}

int CVDAActorSpecialMonitor::Stop()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Reset();
    FreeLists();
    m_nKind = 0;
    m_nStarted = 0;
    m_nSupportFailed = 0;
    return 0;
}

int CVDAActorSpecialMonitor::Execute()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nStarted == 0) return -2;
    Reset();
    // The list of tests the car did not answer at the start (its bus may
    // have been waking) is asked again; still no answer is a failed read,
    // never a car whose tests all passed.
    if (m_nSupportFailed != 0) {
        const int result = ReadSupport();
        if (result != 0) return result < 0 ? result : -1;
    }
    if (m_nKind == 1) return ExecuteLegacy();
    if (m_nKind == 2) return ExecuteCan();
    return 0;
}

int CVDAActorSpecialMonitor::ExecuteLegacy()
{
    return ReadEveryTest<tagObd2Mode6TestList_t>(&m_legacySupport, Obd2LibCountMode6Supported, Obd2LibCountMode6Ecus,
                                                 Obd2LibGetMode6Supported, Obd2LibReadMode6Test, m_items);
}

int CVDAActorSpecialMonitor::ExecuteCan()
{
    return ReadEveryTest<tagObd2CanMode6TestList_t>(&m_canSupport, Obd2LibCountCanMode6Supported,
                                                    Obd2LibCountCanMode6Ecus, Obd2LibGetCanMode6Supported,
                                                    Obd2LibReadCanMode6Test, m_values);
}

int CVDAActorSpecialMonitor::GetKind() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_nKind;
}

int CVDAActorSpecialMonitor::GetCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_nKind == 2 ? m_values.size() : m_items.size());
}

int CVDAActorSpecialMonitor::GetItem(int index, tagObd2Mode6Test_t* out) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (out == nullptr || m_nKind != 1 || index < 0 || index >= static_cast<int>(m_items.size())) return -4;
    *out = m_items[static_cast<size_t>(index)];
    return 0;
}

int CVDAActorSpecialMonitor::GetItemValue(int index, tagObd2CanMode6Test_t* out) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (out == nullptr || m_nKind != 2 || index < 0 || index >= static_cast<int>(m_values.size())) return -4;
    *out = m_values[static_cast<size_t>(index)];
    return 0;
}
