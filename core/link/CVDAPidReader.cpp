#include "core/link/CVDAPidReader.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "core/foundation/CConfigCtrl.h"
#include "core/link/VSDAAnswer.h"
#include "core/link/driver/CObd2Mode1Access.h"
#include "core/link/driver/Obd2Lib.h"
#include "core/link/driver/Obd2ResultDefine.h"
#include "systemlib/system/systemapi.h"

namespace {

using PidReadFn = int (*)(tagObd2PidResult_t*);

struct tagPidReaders_t {
    PidReadFn mode1[CVDAPidReader::kPidCount];
    PidReadFn mode2[CVDAPidReader::kPidCount];
};

const tagPidReaders_t& Readers()
{
    static const tagPidReaders_t s_readers = [] {
        tagPidReaders_t r{};
#define OBD2_READER_ENTRY(p)                         \
    r.mode1[0x##p] = &Obd2LibReadMode1Pid##p;        \
    r.mode2[0x##p] = &Obd2LibReadMode2Pid##p;
        OBD2_FOR_EACH_READER_PID(OBD2_READER_ENTRY)
#undef OBD2_READER_ENTRY
        r.mode1[0x42] = &Obd2LibReadMode1Voltage;
        r.mode2[0x42] = &Obd2LibReadMode2Voltage;
        return r;
    }();
    return s_readers;
}

// The order of one pass (08 before 07; the battery voltage right after 01).
constexpr uint8_t kReadOrder[] = {
    0x01, 0x42, 0x02, 0x03, 0x04, 0x05, 0x06, 0x08, 0x07, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1E, 0x1F, 0x21, 0x22,
    0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32,
    0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x41, 0x43, 0x44,
    0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E};

bool IsHandledPid(int pid) { return pid >= 0x01 && pid <= 0x4E && pid != 0x20 && pid != 0x40; }

bool BitOf(const uint8_t* bitmap, int pid)
{
    return (bitmap[(pid - 1) / 8] & (0x80 >> ((pid - 1) % 8))) != 0;
}
void SetBit(uint8_t* bitmap, int pid) { bitmap[(pid - 1) / 8] |= static_cast<uint8_t>(0x80 >> ((pid - 1) % 8)); }
void ClearBit(uint8_t* bitmap, int pid) { bitmap[(pid - 1) / 8] &= static_cast<uint8_t>(~(0x80 >> ((pid - 1) % 8))); }

int32_t I32At(const uint8_t* p, size_t off)
{
    int32_t v;
    std::memcpy(&v, p + off, sizeof(v));
    return v;
}
float F32At(const uint8_t* p, size_t off)
{
    float v;
    std::memcpy(&v, p + off, sizeof(v));
    return v;
}
double F64At(const uint8_t* p, size_t off)
{
    double v;
    std::memcpy(&v, p + off, sizeof(v));
    return v;
}
uint8_t FlagBits(const uint8_t* element, int first, int count)
{
    uint8_t bits = 0;
    for (int i = 0; i < count; ++i) {
        if (I32At(element, static_cast<size_t>(first + i) * 4) != 0) bits = static_cast<uint8_t>(bits | (1u << i));
    }
    return bits;
}

// The as-received bits of `count` "complete" flags: set where a test is not
// complete.
uint8_t NotCompleteBits(const uint8_t* element, int first, int count)
{
    const uint8_t all = static_cast<uint8_t>((1u << count) - 1u);
    return static_cast<uint8_t>(~FlagBits(element, first, count) & all);
}

// Where a PID's value lives in the table.
struct tagField_t {
    size_t offset;
    size_t size;
};

tagField_t FieldOf(int pid)
{
    auto at = [](size_t off, size_t size) { return tagField_t{off, size}; };
    if (pid >= 0x06 && pid <= 0x09) return at(offsetof(tagVSDAValues_t, stPid06_09) + (pid - 0x06) * 8, 8);
    if (pid >= 0x14 && pid <= 0x1B) return at(offsetof(tagVSDAValues_t, stPid14_1B) + (pid - 0x14) * 8, 8);
    if (pid >= 0x24 && pid <= 0x2B) return at(offsetof(tagVSDAValues_t, stPid24_2B) + (pid - 0x24) * 8, 8);
    if (pid >= 0x2C && pid <= 0x2F) return at(offsetof(tagVSDAValues_t, fPid2C_2F) + (pid - 0x2C) * 4, 4);
    if (pid >= 0x34 && pid <= 0x3B) return at(offsetof(tagVSDAValues_t, stPid34_3B) + (pid - 0x34) * 16, 16);
    if (pid >= 0x3C && pid <= 0x3F) return at(offsetof(tagVSDAValues_t, fPid3C_3F) + (pid - 0x3C) * 4, 4);
    if (pid >= 0x47 && pid <= 0x4C) return at(offsetof(tagVSDAValues_t, fPid47_4C) + (pid - 0x47) * 4, 4);
    switch (pid) {
#define FIELD(p, member) \
    case p: return at(offsetof(tagVSDAValues_t, member), sizeof(tagVSDAValues_t::member));
        FIELD(0x01, ucPid01) FIELD(0x02, usPid02) FIELD(0x03, ucPid03) FIELD(0x04, fPid04) FIELD(0x05, sPid05)
        FIELD(0x0A, usPid0A) FIELD(0x0B, ucPid0B) FIELD(0x0C, usPid0C) FIELD(0x0D, ucPid0D) FIELD(0x0E, fPid0E)
        FIELD(0x0F, sPid0F) FIELD(0x10, fPid10) FIELD(0x11, fPid11) FIELD(0x12, ucPid12) FIELD(0x13, ucPid13)
        FIELD(0x1C, ucPid1C) FIELD(0x1D, ucPid1D) FIELD(0x1E, ucPid1E) FIELD(0x1F, usPid1F) FIELD(0x21, usPid21)
        FIELD(0x22, dPid22) FIELD(0x23, uiPid23) FIELD(0x30, ucPid30) FIELD(0x31, usPid31) FIELD(0x32, dPid32)
        FIELD(0x33, ucPid33) FIELD(0x41, ucPid41) FIELD(0x42, fPid42) FIELD(0x43, dPid43) FIELD(0x44, fPid44)
        FIELD(0x45, fPid45) FIELD(0x46, sPid46) FIELD(0x4D, usPid4D) FIELD(0x4E, usPid4E)
#undef FIELD
    default: return at(0, 0);
    }
}

}  // namespace

CVDAPidReader::CVDAPidReader(uint32_t service, Obd2Core::CConfigCtrl* config)
    : m_uiService(service), m_pSupport(nullptr), m_pScratch(nullptr), m_nScratchSize(0), m_pConfig(config)
{
    ResetFields();
}

CVDAPidReader::~CVDAPidReader()
{
    FreeSupport();
    delete[] m_pScratch;
}

void CVDAPidReader::FreeSupport()
{
    delete[] m_pSupport;
    m_pSupport = nullptr;
    m_nEcuCount = 0;
}

void CVDAPidReader::ResetFields()
{
    m_nStarted = 0;
    m_nEcuCount = 0;
    std::memset(m_request, 0, sizeof(m_request));
    std::memset(m_effective, 0, sizeof(m_effective));
    std::memset(&m_values, 0, sizeof(m_values));
    std::memset(m_lastRead, 0, sizeof(m_lastRead));
    m_nFrameEcu = -1;
}

bool CVDAPidReader::EnsureScratch(int bytes)
{
    if (bytes <= m_nScratchSize) return true;
    int size = m_nScratchSize > 0 ? m_nScratchSize : 1024;
    while (size < bytes) size *= 2;
    auto* grown = new (std::nothrow) uint8_t[size];
    if (grown == nullptr) return false;
    delete[] m_pScratch;
    m_pScratch = grown;
    m_nScratchSize = size;
    return true;
}

int CVDAPidReader::IsPidSupported(int pid) const
{
    if (pid < 1 || pid > 255) return 0;
    for (int i = 0; i < m_nEcuCount; ++i) {
        if (BitOf(m_pSupport + static_cast<size_t>(i) * kBitmapSize, pid)) return 1;
    }
    return 0;
}

int CVDAPidReader::Start()
{
    if (m_nStarted != 0) return 0;
    FreeSupport();
    ResetFields();

    tagObd2PidResult_t list{};
    int result = m_uiService == 2 ? Obd2LibReadMode2SupportedPids(&list) : Obd2LibReadMode1SupportedPids(&list);
    if (result == 0 && list.nCount > 0 && list.pData != nullptr) {
        m_pSupport = new (std::nothrow) uint8_t[static_cast<size_t>(list.nCount) * kBitmapSize]();
        if (m_pSupport == nullptr) {
            result = -1;
        } else {
            std::memcpy(m_pSupport, list.pData, static_cast<size_t>(list.nCount) * kBitmapSize);
            m_nEcuCount = list.nCount;
        }
    }
    delete[] static_cast<tagObd2SupportRecord_t*>(list.pData);
    if (result != 0) {
        FreeSupport();
        ResetFields();
        return result;
    }

    // PIDs 0x13 / 0x1D only describe oxygen sensors; an ECU that announces
    // them without any sensor PID gets them removed.
    if (IsPidSupported(0x13) || IsPidSupported(0x1D)) {
        bool anySensor = false;
        for (int pid = 0x14; pid <= 0x3B && !anySensor; ++pid) {
            const bool sensorPid = (pid <= 0x1B) || (pid >= 0x24 && pid <= 0x2B) || (pid >= 0x34);
            if (sensorPid && IsPidSupported(pid)) anySensor = true;
        }
        if (!anySensor) {
            for (int i = 0; i < m_nEcuCount; ++i) {
                ClearBit(m_pSupport + static_cast<size_t>(i) * kBitmapSize, 0x13);
                ClearBit(m_pSupport + static_cast<size_t>(i) * kBitmapSize, 0x1D);
            }
        }
    }

    // A PID is supported when one ECU supports it: the words are the union
    // of every ECU's bitmap, whichever ECU answered first.
    for (int i = 0; i < m_nEcuCount; ++i) {
        const uint8_t* record = m_pSupport + static_cast<size_t>(i) * kBitmapSize;
        for (int b = 0; b < 4; ++b) {
            m_values.ucSupport01_20[b] |= record[b];
            m_values.ucSupport21_40[b] |= record[4 + b];
            m_values.ucSupport41_60[b] |= record[8 + b];
        }
    }
    const uint32_t now = SysGetTickCount();
    m_lastRead[0x00] = now;
    m_lastRead[0x20] = now;
    m_lastRead[0x40] = now;

    for (int pid : {0x13, 0x1D}) {
        if (!IsPidSupported(pid)) continue;
        result = ReadPid(pid, -1);
        if (result != 0) {
            FreeSupport();
            ResetFields();
            return result;
        }
    }
    m_nStarted = 1;
    return 0;
}

int CVDAPidReader::Stop()
{
    FreeSupport();
    ResetFields();
    return 0;
}

void CVDAPidReader::SetRequest(const uint8_t bitmap[kBitmapSize])
{
    if (bitmap == nullptr) return;
    std::memcpy(m_request, bitmap, kBitmapSize);
    std::memset(m_effective, 0, sizeof(m_effective));
    for (int pid = 1; pid <= 0x4E; ++pid) {
        if (IsHandledPid(pid) && BitOf(m_request, pid) && IsPidSupported(pid)) SetBit(m_effective, pid);
    }
}

void CVDAPidReader::GetSupportedPids(uint8_t out[kBitmapSize]) const
{
    if (out == nullptr) return;
    for (int i = 0; i < m_nEcuCount; ++i) {
        const uint8_t* record = m_pSupport + static_cast<size_t>(i) * kBitmapSize;
        for (int b = 0; b < kBitmapSize; ++b) out[b] |= record[b];
    }
}

void CVDAPidReader::GetEffectivePids(uint8_t out[kBitmapSize]) const
{
    if (out != nullptr) std::memcpy(out, m_effective, kBitmapSize);
}

CVDAPidReader* CVDAPidReader::Clone() const
{
    auto* copy = new (std::nothrow) CVDAPidReader(m_uiService, m_pConfig);
    if (copy == nullptr) return nullptr;
    if (m_nEcuCount > 0) {
        copy->m_pSupport = new (std::nothrow) uint8_t[static_cast<size_t>(m_nEcuCount) * kBitmapSize];
        if (copy->m_pSupport == nullptr) {
            delete copy;
            return nullptr;
        }
        std::memcpy(copy->m_pSupport, m_pSupport, static_cast<size_t>(m_nEcuCount) * kBitmapSize);
    }
    copy->m_nStarted = m_nStarted;
    copy->m_nEcuCount = m_nEcuCount;
    std::memcpy(copy->m_request, m_request, sizeof(m_request));
    std::memcpy(copy->m_effective, m_effective, sizeof(m_effective));
    copy->m_values = m_values;
    std::memcpy(copy->m_lastRead, m_lastRead, sizeof(m_lastRead));
    copy->m_nFrameEcu = m_nFrameEcu;
    return copy;
}

int CVDAPidReader::Read(int force)
{
    // A PID the car left unanswered is marked and the pass goes on; only a
    // link that is gone (the adapter said nothing at all) ends it.
    int result = 10;
    bool first = true;
    // A car gone quiet (ignition off, adapter still there) answers NO DATA to
    // every PID: a pass that got no car answer at all is a failed request,
    // else the link would never be seen to fail and never be reopened.
    bool anyDue = false;
    bool anyAnswered = false;
    for (size_t i = 0; i < sizeof(kReadOrder); ++i) {
        const uint8_t pid = kReadOrder[i];
        m_nPidAnswered = 0;
        int r = ReadPid(pid, force);
        // The adapter's battery voltage is no car PID: its failure never ends a pass.
        if (pid == 0x42 && r != 0 && r != 10) r = 10;
        if (pid != 0x42 && r == 0) {
            anyDue = true;
            if (m_nPidAnswered != 0) anyAnswered = true;
        }
        if (r != 0 && r != 10) {
            // What this pass would still have read holds nothing of it: not
            // the previous pass's values, not zero.
            const uint32_t now = SysGetTickCount();
            for (size_t j = i + 1; j < sizeof(kReadOrder); ++j) {
                const int later = kReadOrder[j];
                if (later == 0x42 || !IsDue(later, force, now)) continue;
                ZeroField(later);
                VSDASetNoAnswer(m_values, later);
            }
            return r;
        }
        if (first) {
            first = false;
            result = r;
            continue;
        }
        if (r == 0) result = 0;
    }
    if (anyDue && !anyAnswered) return -1;
    return result;
}

bool CVDAPidReader::IsDue(int pid, int force, uint32_t now) const
{
    if (force >= 0 && !BitOf(m_effective, pid)) return false;
    if (force == 0 && m_lastRead[pid] != 0 && m_pConfig != nullptr) {
        const int span = m_pConfig->GetSampleTCSpan(pid);
        if (span > 0 && SysTickDiff(now, m_lastRead[pid]) < static_cast<uint32_t>(span)) return false;
    }
    return true;
}

int CVDAPidReader::SupporterIndex(int ecu, int pid) const
{
    int before = 0;
    for (int i = 0; i < ecu && i < m_nEcuCount; ++i) {
        if (BitOf(m_pSupport + static_cast<size_t>(i) * kBitmapSize, pid)) ++before;
    }
    return before;
}

int CVDAPidReader::EcuOfSupporter(int n, int pid) const
{
    for (int i = 0; i < m_nEcuCount; ++i) {
        if (!BitOf(m_pSupport + static_cast<size_t>(i) * kBitmapSize, pid)) continue;
        if (n-- == 0) return i;
    }
    return -1;
}

// force: 1 ignores the read interval, 0 honours it, -1 also ignores the
// request (the sensor-presence PIDs read at Start).
int CVDAPidReader::ReadPid(int pid, int force)
{
    const uint32_t now = SysGetTickCount();
    if (!IsDue(pid, force, now)) return 10;
    tagObd2PidResult_t support{};
    support.nCount = m_nEcuCount;
    support.pData = m_pSupport;
    const int supporters =
        m_uiService == 2 ? Obd2LibCountMode2PidEcus(&support, pid) : Obd2LibCountMode1PidEcus(&support, pid);
    const int n = supporters < 1 ? 1 : supporters;  // the voltage slot always fills one element
    const int elementSize = obd2lib_qv305::CObd2Mode1Access::PidElementSize(pid);
    if (elementSize <= 0) return 10;
    if (!EnsureScratch(n * elementSize)) return -1;
    std::memset(m_pScratch, 0, static_cast<size_t>(n) * static_cast<size_t>(elementSize));
    tagObd2PidResult_t list{};
    list.nCount = n;
    list.pData = m_pScratch;
    const PidReadFn fn = m_uiService == 2 ? Readers().mode2[pid] : Readers().mode1[pid];
    if (fn == nullptr) return 10;
    const int result = fn(&list);
    if (result != 0) {
        ZeroField(pid);
        VSDASetNoAnswer(m_values, pid);
        // NO DATA, or refused: the adapter is there and the car left this
        // PID out; the pass goes on. Nothing at all: the link is gone.
        if (pid == 0x02 && m_uiService == 2) m_nFrameEcu = -1;
        return Obd2LibGetLastExchangeFailure() == OBD2_EXCHANGE_NO_DATA ? 0 : result;
    }
    // An answer too short for the PID's bytes: nothing came, and the table
    // says so rather than hold a zero the car never sent.
    if (list.nCount <= 0) {
        ZeroField(pid);
        VSDASetNoAnswer(m_values, pid);
        if (pid == 0x02 && m_uiService == 2) m_nFrameEcu = -1;
        return 0;
    }
    if (m_uiService == 2 && pid == 0x02) {
        // The frame is that of the ECU whose code froze it.
        const int k = FirstStoredCode(m_pScratch, list.nCount);
        m_nFrameEcu = k >= 0 && list.nCount == supporters ? EcuOfSupporter(k, pid) : -1;
    } else if (m_uiService == 2 && m_nFrameEcu >= 0 && list.nCount > 1) {
        // Several ECUs answer a frozen PID: the value is that of the ECU
        // whose frame it is. Without headers an answer is known only by its
        // place among the ECUs that list the PID; when some stayed silent
        // (an ECU without a frame has nothing to send) the places do not
        // hold, and the first answer stands.
        if (list.nCount == supporters && !BitOf(m_pSupport + static_cast<size_t>(m_nFrameEcu) * kBitmapSize, pid)) {
            // The frame's ECU did not freeze this PID: another ECU's value is not the frame's.
            ZeroField(pid);
            VSDASetNoAnswer(m_values, pid);
            m_nPidAnswered = 1;
            return 0;
        }
        int at = list.nCount == supporters ? SupporterIndex(m_nFrameEcu, pid) : 0;
        if (at >= list.nCount) at = 0;
        StoreElement(m_values, pid, m_pScratch + static_cast<size_t>(at) * static_cast<size_t>(elementSize));
        m_lastRead[pid] = now;
        m_nPidAnswered = 1;
        return 0;
    }
    StoreElements(m_values, pid, m_pScratch, list.nCount);
    m_lastRead[pid] = now;
    m_nPidAnswered = 1;
    return 0;
}

int CVDAPidReader::FirstStoredCode(const uint8_t* elements, int count)
{
    const int size = ElementSize(0x02);
    for (int i = 0; i < count; ++i) {
        uint16_t code;
        std::memcpy(&code, elements + static_cast<size_t>(i) * static_cast<size_t>(size), sizeof(code));
        if (code != 0) return i;
    }
    return -1;
}

void CVDAPidReader::ZeroField(int pid)
{
    const tagField_t f = FieldOf(pid);
    if (f.size > 0) std::memset(reinterpret_cast<uint8_t*>(&m_values) + f.offset, 0, f.size);
}

int CVDAPidReader::ElementSize(int pid)
{
    if (!IsHandledPid(pid)) return 0;
    const int size = obd2lib_qv305::CObd2Mode1Access::PidElementSize(pid);
    return size > 0 ? size : 0;
}

void CVDAPidReader::StoreElements(tagVSDAValues_t& values, int pid, const uint8_t* elements, int count)
{
    if (elements == nullptr || count <= 0) return;
    const int size = ElementSize(pid);
    if (pid == 0x02 && size > 0) {
        // Each ECU names the code that froze its own frame; one that has none
        // says 0000, which must not hide the other's.
        const int k = FirstStoredCode(elements, count);
        StoreElement(values, pid, elements + static_cast<size_t>(k > 0 ? k : 0) * static_cast<size_t>(size));
        return;
    }
    if ((pid != 0x01 && pid != 0x41) || count == 1 || size <= 0) {
        StoreElement(values, pid, elements);
        return;
    }
    constexpr int kMaxEcus = 32;
    if (count > kMaxEcus) count = kMaxEcus;
    uint8_t bytes[kMaxEcus][4] = {};
    for (int i = 0; i < count; ++i) {
        tagVSDAValues_t one;
        std::memset(&one, 0, sizeof(one));
        StoreElement(one, pid, elements + static_cast<size_t>(i) * static_cast<size_t>(size));
        std::memcpy(bytes[i], pid == 0x01 ? one.ucPid01 : one.ucPid41, 4);
    }
    MergeMonitorBytes(pid, bytes, count, pid == 0x01 ? values.ucPid01 : values.ucPid41);
}

void CVDAPidReader::MergeMonitorBytes(int pid, const uint8_t (*ecus)[4], int count, uint8_t out[4])
{
    if (ecus == nullptr || out == nullptr || count <= 0) return;
    int codes = 0;
    uint8_t lamp = 0;
    uint8_t compression = 0;
    uint8_t supportedB = 0, owedB = 0, notCompleteB = 0;  // bits 0-2: misfire, fuel system, components
    uint8_t supportedC = 0, owedD = 0, notCompleteD = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t a = ecus[i][0], b = ecus[i][1], c = ecus[i][2], d = ecus[i][3];
        codes += a & 0x7F;
        lamp = static_cast<uint8_t>(lamp | (a & 0x80));
        compression = static_cast<uint8_t>(compression | (b & 0x08));
        const uint8_t bSupported = b & 0x07;
        const uint8_t bNotComplete = (b >> 4) & 0x07;
        supportedB = static_cast<uint8_t>(supportedB | bSupported);
        owedB = static_cast<uint8_t>(owedB | (bSupported & bNotComplete));
        notCompleteB = static_cast<uint8_t>(notCompleteB | bNotComplete);
        supportedC = static_cast<uint8_t>(supportedC | c);
        owedD = static_cast<uint8_t>(owedD | (c & d));
        notCompleteD = static_cast<uint8_t>(notCompleteD | d);
    }
    const uint8_t b = static_cast<uint8_t>(owedB | (notCompleteB & ~supportedB & 0x07));
    out[0] = pid == 0x01 ? static_cast<uint8_t>((codes > 0x7F ? 0x7F : codes) | lamp) : 0;
    out[1] = static_cast<uint8_t>(supportedB | compression | (b << 4));
    out[2] = supportedC;
    out[3] = static_cast<uint8_t>(owedD | (notCompleteD & ~supportedC));
}

void CVDAPidReader::StoreElement(tagVSDAValues_t& v, int pid, const uint8_t* e)
{
    // A value came: whatever mark said it had not is gone.
    VSDAClearNoAnswerFlag(v, pid);
    auto u16 = [&](size_t off = 0) { return static_cast<uint16_t>(I32At(e, off)); };
    auto u8 = [&](size_t off = 0) { return static_cast<uint8_t>(I32At(e, off)); };
    auto pair = [&](tagVSDAPair_t& out) {
        out.fValue1 = F32At(e, 0);
        out.fValue2 = F32At(e, 4);
    };
    if (pid >= 0x06 && pid <= 0x09) return pair(v.stPid06_09[pid - 0x06]);
    if (pid >= 0x14 && pid <= 0x1B) return pair(v.stPid14_1B[pid - 0x14]);
    if (pid >= 0x24 && pid <= 0x2B) return pair(v.stPid24_2B[pid - 0x24]);
    if (pid >= 0x2C && pid <= 0x2F) {
        v.fPid2C_2F[pid - 0x2C] = F32At(e, 0);
        return;
    }
    if (pid >= 0x34 && pid <= 0x3B) {
        v.stPid34_3B[pid - 0x34].fRatio = F32At(e, 0);
        v.stPid34_3B[pid - 0x34].dCurrent = F64At(e, 8);
        return;
    }
    if (pid >= 0x3C && pid <= 0x3F) {
        v.fPid3C_3F[pid - 0x3C] = F32At(e, 0);
        return;
    }
    if (pid >= 0x47 && pid <= 0x4C) {
        v.fPid47_4C[pid - 0x47] = F32At(e, 0);
        return;
    }
    switch (pid) {
    case 0x01:
        // The record keeps the bytes as the car sent them, where a set bit of
        // B 4-6 or of D is a test not yet complete; the driver's element says
        // "complete" instead. 24 flags: count, lamp, 3 supported, 3 complete,
        // 8 supported, 8 complete; then B bit 3, the compression-ignition
        // engine, which tells what the bits of C and D stand for.
        v.ucPid01[0] = static_cast<uint8_t>((I32At(e, 0) & 0x7F) | (I32At(e, 4) != 0 ? 0x80 : 0));
        v.ucPid01[1] = static_cast<uint8_t>(FlagBits(e, 2, 3) | (NotCompleteBits(e, 5, 3) << 4) |
                                            (e[offsetof(tagObd2ValueMonitorStatus_t, ucCompression)] != 0 ? 0x08 : 0));
        v.ucPid01[2] = FlagBits(e, 8, 8);
        v.ucPid01[3] = NotCompleteBits(e, 16, 8);
        break;
    case 0x41:
        // The same for this drive cycle: 3 enabled, 3 complete, 8 enabled, 8
        // complete, the engine; byte A carries nothing.
        v.ucPid41[0] = 0;
        v.ucPid41[1] = static_cast<uint8_t>(FlagBits(e, 0, 3) | (NotCompleteBits(e, 3, 3) << 4) |
                                            (e[offsetof(tagObd2ValueDriveCycle_t, ucCompression)] != 0 ? 0x08 : 0));
        v.ucPid41[2] = FlagBits(e, 6, 8);
        v.ucPid41[3] = NotCompleteBits(e, 14, 8);
        break;
    case 0x02: {
        uint16_t code;
        std::memcpy(&code, e, sizeof(code));
        v.usPid02 = code;
        break;
    }
    case 0x03:
        v.ucPid03[0] = u8(0);
        v.ucPid03[1] = u8(4);
        break;
    case 0x04: v.fPid04 = F32At(e, 0); break;
    case 0x05: v.sPid05 = static_cast<int16_t>(I32At(e, 0)); break;
    case 0x0A: v.usPid0A = u16(); break;
    case 0x0B: v.ucPid0B = u8(); break;
    case 0x0C: v.usPid0C = u16(); break;
    case 0x0D: v.ucPid0D = u8(); break;
    case 0x0E: v.fPid0E = F32At(e, 0); break;
    case 0x0F: v.sPid0F = static_cast<int16_t>(I32At(e, 0)); break;
    case 0x10: v.fPid10 = F32At(e, 0); break;
    case 0x11: v.fPid11 = F32At(e, 0); break;
    case 0x12: v.ucPid12 = u8(); break;
    case 0x13: v.ucPid13 = FlagBits(e, 0, 8); break;
    case 0x1C: v.ucPid1C = u8(); break;
    case 0x1D: v.ucPid1D = FlagBits(e, 0, 8); break;
    case 0x1E: v.ucPid1E = static_cast<uint8_t>(I32At(e, 0) & 1); break;
    case 0x1F: v.usPid1F = u16(); break;
    case 0x21: v.usPid21 = u16(); break;
    case 0x22: v.dPid22 = F64At(e, 0); break;
    case 0x23: v.uiPid23 = static_cast<uint32_t>(I32At(e, 0)); break;
    case 0x30: v.ucPid30 = u8(); break;
    case 0x31: v.usPid31 = u16(); break;
    case 0x32: v.dPid32 = F64At(e, 0); break;
    case 0x33: v.ucPid33 = u8(); break;
    case 0x42: v.fPid42 = F32At(e, 0); break;
    case 0x43: v.dPid43 = F64At(e, 0); break;
    case 0x44: v.fPid44 = F32At(e, 0); break;
    case 0x45: v.fPid45 = F32At(e, 0); break;
    case 0x46: v.sPid46 = static_cast<int16_t>(I32At(e, 0)); break;
    case 0x4D: v.usPid4D = u16(); break;
    case 0x4E: v.usPid4E = u16(); break;
    default: break;
    }
}
