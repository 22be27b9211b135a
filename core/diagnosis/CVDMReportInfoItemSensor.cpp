/*
 * Keeps one record of vehicle, position and phone values, converts it to and from a packed byte
 * layout, and turns it into a two-level list of report lines. A bitmap in the record decides which
 * sub-items are listed; their numbers link the bitmap, the PIDs and the line ids. SetRecord and
 * UnpackFrom both finish with RateMonitorStatus, which derives the item's status flags that
 * FirstLine partly relies on, so the record must not change without it. Readers ask for the line
 * count of a parent id first, then fetch each line by index.
 */
#include "core/diagnosis/CVDMReportInfoItemSensor.h"

#include <cstdio>
#include <cstring>

#include "core/diagnosis/ReportValueText.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CommonTools.h"
#include "core/foundation/DataItemTable.h"
#include "core/link/VSDAMonitors.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

namespace {

// Offsets of the blocks as PackTo writes them, after a head of six 32-bit words. Each of the next
// three follows from the block before it: 24 + 32 = 56, 56 + 64 = 120, 120 + 38 = 158. Resizing a
// block means moving the offsets after it.
constexpr int kBitmapAt = 24;
constexpr int kPosAt = 56;
constexpr int kPhoneAt = 120;
constexpr int kPidAt = 158;
constexpr int kCounterAt = 603;

// These numbers go unchanged to GetUnitName of the configuration, so they must agree with its
// numbering.
enum {
    UNIT_SPEED_KMH = 6,
    UNIT_DISTANCE_KM = 14,
    UNIT_DISTANCE_M = 15,
    UNIT_COUNT = 16,
    UNIT_ANGLE = 19,
};

// Writes or reads the PID values in sub-item order, each with its width.
class CPidCodec {
public:
    // Give exactly one of out and in: a non-null out selects writing, otherwise in is read. One
    // walk then serves both directions, and the two cannot drift apart.
    CPidCodec(uint8_t* out, const uint8_t* in, int32_t flag) : m_out(out), m_in(in), m_flag(flag) {}

    // The field is not const because the same call fills it when reading. No bounds are checked,
    // so the caller must make sure the whole block fits.
    void Bytes(void* field, int n)
    {
        if (m_out != nullptr) {
            std::memcpy(m_out + m_at, field, static_cast<size_t>(n));
        } else {
            std::memcpy(field, m_in + m_at, static_cast<size_t>(n));
        }
        m_at += n;
    }
    // Moves the position on without reading or writing, which keeps the offsets of the fields
    // after the gap.
    void Zero(int n) { m_at += n; }
    void U8(uint8_t& v) { Bytes(&v, 1); }
    void U16(uint16_t& v)
    {
        if (m_out != nullptr) SysBufWriteU16(m_flag, v, m_out + m_at);
        else v = SysBufReadU16(m_in + m_at, m_flag);
        m_at += 2;
    }
    void I16(int16_t& v)
    {
        if (m_out != nullptr) SysBufWriteI16(m_flag, v, m_out + m_at);
        else v = SysBufReadI16(m_in + m_at, m_flag);
        m_at += 2;
    }
    void U32(uint32_t& v)
    {
        if (m_out != nullptr) SysBufWriteU32(m_flag, v, m_out + m_at);
        else v = SysBufReadU32(m_in + m_at, m_flag);
        m_at += 4;
    }
    void F32(float& v)
    {
        if (m_out != nullptr) SysBufWriteFloat(m_flag, v, m_out + m_at);
        else v = SysBufReadFloat(m_in + m_at, m_flag);
        m_at += 4;
    }
    void F64(double& v)
    {
        if (m_out != nullptr) SysBufWriteDouble(m_flag, v, m_out + m_at);
        else v = SysBufReadDouble(m_in + m_at, m_flag);
        m_at += 8;
    }
    void Pair(tagVSDAPair_t& p)
    {
        F32(p.fValue1);
        F32(p.fValue2);
    }
    int At() const { return m_at; }

private:
    uint8_t* m_out;
    const uint8_t* m_in;
    int32_t m_flag;
    int m_at = 0;
};

// The order and widths of these calls are the packed format itself. Inserting, removing or
// resizing one shifts every value after it and makes stored reports unreadable. The numbers at the
// line ends are sub-item numbers.
void WalkPidValues(CPidCodec& c, tagVSDAValues_t& v)
{
    c.Bytes(v.ucSupport01_20, 4);                  // 4
    c.Bytes(v.ucSupport21_40, 4);
    c.Bytes(v.ucSupport41_60, 4);
    // With the 12 support bytes above, this gap makes the support part 32 bytes long, so the PID
    // 0x01 bytes start at offset 32.
    c.Zero(20);
    c.Bytes(v.ucPid01, 4);                         // 5
    c.U16(v.usPid02);
    c.Bytes(v.ucPid03, 2);
    c.F32(v.fPid04);
    c.I16(v.sPid05);
    for (tagVSDAPair_t& p : v.stPid06_09) c.Pair(p); // 10-13
    c.U16(v.usPid0A);
    c.U8(v.ucPid0B);
    c.U16(v.usPid0C);
    c.U8(v.ucPid0D);
    c.F32(v.fPid0E);
    c.I16(v.sPid0F);
    c.F32(v.fPid10);
    c.F32(v.fPid11);
    c.U8(v.ucPid12);
    c.U8(v.ucPid13);
    for (tagVSDAPair_t& p : v.stPid14_1B) c.Pair(p); // 24-31
    c.U8(v.ucPid1C);
    c.U8(v.ucPid1D);
    c.U8(v.ucPid1E);
    c.U16(v.usPid1F);
    c.U16(v.usPid21);
    c.F64(v.dPid22);
    c.U32(v.uiPid23);
    for (tagVSDAPair_t& p : v.stPid24_2B) c.Pair(p); // 39-46
    for (float& f : v.fPid2C_2F) c.F32(f);
    c.U8(v.ucPid30);
    c.U16(v.usPid31);
    c.F64(v.dPid32);
    c.U8(v.ucPid33);
    // Each of these eight takes 12 bytes, a float and then a double, packed without the padding
    // the struct may have in memory.
    for (tagVSDARatioCurrent_t& r : v.stPid34_3B) { // 55-62
        c.F32(r.fRatio);
        c.F64(r.dCurrent);
    }
    for (float& f : v.fPid3C_3F) c.F32(f);
    c.Bytes(v.ucPid41, 4);                         // 67
    c.F32(v.fPid42);
    c.F64(v.dPid43);
    c.F32(v.fPid44);
    c.F32(v.fPid45);
    c.I16(v.sPid46);
    for (float& f : v.fPid47_4C) c.F32(f);
    c.U16(v.usPid4D);
    c.U16(v.usPid4E);                              // 80
}

} // namespace

CVDMReportInfoItemSensor::CVDMReportInfoItemSensor(uint32_t kind, CConfigCtrl* config)
    : CVDMReportInfoItem(kind, config)
{
    // Clearing by memset and copying the struct whole requires the record to stay a plain data
    // type.
    std::memset(&m_record, 0, sizeof(m_record));
}

// Maps the sparse item ids to the dense numbers used in the bitmap: 1025 to 1100 become 5 to 80,
// so 1030 gives 10. An id outside the listed ones gives 1, the position sub-item, and not an
// error.
int CVDMReportInfoItemSensor::SubItemNoOfItemId(int id)
{
    if (id == 256) return 2;
    if (id == 257) return 3;
    if (id == 1024) return 4;
    if (id >= 1025 && id <= 1100) return id - 1020;
    if (id == 4096) return 81;
    if (id == 4097) return 82;
    return 1;
}

// Only sub-items 5 to 80 stand for a PID. The others, such as position, phone angles and counters,
// give -1, which callers use to tell them apart.
int CVDMReportInfoItemSensor::PidOfSubItemNo(int no)
{
    if (no < 5 || no > 80) {
        return -1;
    }
    return ItemToPid(1020 + no);
}

// Numbers start at 1 and the highest bit of a byte comes first: number 10 is byte 1, mask 0x40.
// The limit of 256 matches the 32 bitmap bytes.
void CVDMReportInfoItemSensor::SetSubItemBit(uint8_t* bitmap, int no)
{
    if (bitmap != nullptr && no >= 1 && no <= 256) {
        bitmap[(no - 1) / 8] |= static_cast<uint8_t>(0x80u >> ((no - 1) % 8));
    }
}

int CVDMReportInfoItemSensor::IsSubItemBit(const uint8_t* bitmap, int no)
{
    if (bitmap == nullptr || no < 1 || no > 256) {
        return 0;
    }
    return (bitmap[(no - 1) / 8] & (0x80u >> ((no - 1) % 8))) != 0 ? 1 : 0;
}

int CVDMReportInfoItemSensor::GetPackSize(int) const
{
    return kRecordSize;
}

// The buffer must hold GetPackSize bytes. Numeric parts go through the Sys writers so that the
// flag governs their byte form, while bitmap and text-like blocks are copied as they are.
int CVDMReportInfoItemSensor::PackTo(uint8_t* buf, int flag) const
{
    int32_t f = SysFlag(flag);
    const uint32_t head[6] = {kRecordSize, kBitmapAt, kPosAt, kPhoneAt, kPidAt, kCounterAt};
    for (int i = 0; i < 6; ++i) {
        SysBufWriteU32(f, head[i], buf + 4 * i);
    }
    std::memcpy(buf + kBitmapAt, m_record.ucBitmap, 32);
    std::memcpy(buf + kPosAt, m_record.ucPos, 32);
    // The second half of the position block holds eight 32-bit numbers. They are copied out by
    // memcpy because the byte array need not be aligned for int access.
    for (int i = 0; i < 8; ++i) {
        uint32_t word = 0;
        std::memcpy(&word, m_record.ucPos + 32 + 4 * i, 4);
        SysBufWriteU32(f, word, buf + kPosAt + 32 + 4 * i);
    }
    std::memcpy(buf + kPhoneAt, m_record.ucPhone, 32);
    for (int i = 0; i < 3; ++i) {
        int16_t word = 0;
        std::memcpy(&word, m_record.ucPhone + 32 + 2 * i, 2);
        SysBufWriteI16(f, word, buf + kPhoneAt + 32 + 2 * i);
    }
    // The codec takes non-const references, so this const method walks a copy of the values.
    tagVSDAValues_t values = m_record.stValues;
    CPidCodec codec(buf + kPidAt, nullptr, f);
    WalkPidValues(codec, values);
    // The second counter is stored before the first. UnpackFrom reads them in the same order, and
    // sub-items 81 and 82 list them that way too.
    SysBufWriteI32(f, m_record.iCounter2, buf + kCounterAt);
    SysBufWriteI32(f, m_record.iCounter1, buf + kCounterAt + 4);
    return kRecordSize;
}

// Takes the blocks from the offsets in the head instead of the constants above, so a record with
// its blocks placed elsewhere can still be read. Returns -1 for a missing or short buffer or a
// block outside it, with the record left zeroed.
int CVDMReportInfoItemSensor::UnpackFrom(const uint8_t* buf, int len, int flag)
{
    std::memset(&m_record, 0, sizeof(m_record));
    m_iPending = 0;
    if (buf == nullptr || len < 24) {
        return -1;
    }
    int32_t f = SysFlag(flag);
    uint64_t size = static_cast<uint64_t>(len);
    // Held in 64 bits so that adding a block size cannot wrap. In 32 bits, 0xFFFFFFF0 + 32 would
    // become 16 and pass the range check.
    uint64_t bitmapAt = SysBufReadU32(buf + 4, f);
    uint64_t posAt = SysBufReadU32(buf + 8, f);
    uint64_t phoneAt = SysBufReadU32(buf + 12, f);
    uint64_t pidAt = SysBufReadU32(buf + 16, f);
    uint64_t counterAt = SysBufReadU32(buf + 20, f);
    // Every block the head points at must lie inside the record.
    if (bitmapAt + 32 > size || posAt + 64 > size || phoneAt + 38 > size || pidAt + kPidValuesSize > size ||
        counterAt + 8 > size) {
        return -1;
    }
    // Filled apart from the member, which is replaced only once everything has been read.
    tagVDMSensorRecord_t record;
    std::memset(&record, 0, sizeof(record));
    std::memcpy(record.ucBitmap, buf + bitmapAt, 32);
    std::memcpy(record.ucPos, buf + posAt, 32);
    for (int i = 0; i < 8; ++i) {
        uint32_t word = SysBufReadU32(buf + posAt + 32 + 4 * i, f);
        std::memcpy(record.ucPos + 32 + 4 * i, &word, 4);
    }
    std::memcpy(record.ucPhone, buf + phoneAt, 32);
    for (int i = 0; i < 3; ++i) {
        int16_t word = SysBufReadI16(buf + phoneAt + 32 + 2 * i, f);
        std::memcpy(record.ucPhone + 32 + 2 * i, &word, 2);
    }
    CPidCodec codec(nullptr, buf + pidAt, f);
    WalkPidValues(codec, record.stValues);
    record.iCounter2 = SysBufReadI32(buf + counterAt, f);
    record.iCounter1 = SysBufReadI32(buf + counterAt + 4, f);
    m_record = record;
    // Reports kept before the status was rated read as they were made.
    RateMonitorStatus();
    return 0;
}

void CVDMReportInfoItemSensor::SetRecord(const tagVDMSensorRecord_t& record)
{
    m_record = record;
    RateMonitorStatus();
}

// Derives the flags from the record and must run after each change to it. Unanswered and not
// offered are judged for every kind; the fault and pending flags here concern kind 1 alone. The
// fault comes before the pending check because an item at fault is not also marked pending.
void CVDMReportInfoItemSensor::RateMonitorStatus()
{
    m_iPending = 0;
    m_iNoAnswer = AnyShownUnanswered();
    m_iNotOffered = AllShownNotOffered();
    if (m_uiKind != 1u) return;
    m_iOK = MonitorStatusOK();
    constexpr int kMonitorStatusNo = 5;  // PID 0x01
    if (m_iOK != 0 && IsSubItemBit(m_record.ucBitmap, kMonitorStatusNo) != 0 && PidSupported(0x01) != 0) {
        m_iPending = AnyMonitorOwed(0x01);
    }
}

// True for a PID the car claims to support but gave no answer for. Together with ShownNotOffered
// it keeps two cases apart: a PID cannot be in both, and a sub-item without a PID is in neither.
int CVDMReportInfoItemSensor::ShownUnanswered(int w) const
{
    const int pid = PidOfSubItemNo(w);
    return pid > 0 && PidSupported(pid) != 0 && ReportPidAnswered(&m_record.stValues, pid) == 0 ? 1 : 0;
}

int CVDMReportInfoItemSensor::ShownNotOffered(int w) const
{
    const int pid = PidOfSubItemNo(w);
    return pid > 0 && PidSupported(pid) == 0 ? 1 : 0;
}

// One listed sub-item that has no PID, such as the position, is enough to make this 0. An empty
// list gives 0 as well, so an item with no lines is not reported as not offered.
int CVDMReportInfoItemSensor::AllShownNotOffered() const
{
    int shown = 0;
    for (;; ++shown) {
        const int w = GetSubItemNoByIdx(shown);
        if (w < 0) break;
        if (ShownNotOffered(w) == 0) return 0;
    }
    return shown > 0 ? 1 : 0;
}

int CVDMReportInfoItemSensor::AnyShownUnanswered() const
{
    for (int i = 0;; ++i) {
        const int w = GetSubItemNoByIdx(i);
        if (w < 0) return 0;
        if (ShownUnanswered(w) != 0) return 1;
    }
}

// Stops at the first supported PID with an answer. Sub-items without a PID do not count, so a list
// of position and phone lines alone gives 0.
int CVDMReportInfoItemSensor::AnyShownAnswered() const
{
    for (int i = 0;; ++i) {
        const int w = GetSubItemNoByIdx(i);
        if (w < 0) return 0;
        const int pid = PidOfSubItemNo(w);
        if (pid > 0 && PidSupported(pid) != 0 && ReportPidAnswered(&m_record.stValues, pid) != 0) return 1;
    }
}

int CVDMReportInfoItemSensor::MonitorStatusOK() const
{
    constexpr int kMonitorStatusNo = 5;  // PID 0x01
    // A status that is not listed or not supported is no evidence of a fault, so it rates as good.
    if (IsSubItemBit(m_record.ucBitmap, kMonitorStatusNo) == 0 || PidSupported(0x01) == 0) {
        return 1;
    }
    // The low seven bits count the stored trouble codes and the top bit is the warning lamp;
    // either one means a fault. A byte of 0x82 is lamp on with two codes and gives 0.
    const uint8_t a = m_record.stValues.ucPid01[0];
    return (a & 0x7F) == 0 && (a & 0x80) == 0 ? 1 : 0;
}

// Turns a line index into the number of the n-th set bit, or -1 past the end, which is how the
// loops in this class stop. With bits 2, 4 and 10 set, index 1 gives 4 in kind 1 but 10 in kind 2,
// where number 4 is passed over.
int CVDMReportInfoItemSensor::GetSubItemNoByIdx(int n) const
{
    if (n < 0) {
        return -1;
    }
    int seen = 0;
    for (int no = 1; no <= 256; ++no) {
        if (IsSubItemBit(m_record.ucBitmap, no) == 0 || (m_uiKind == 2u && no == 4)) {
            continue;
        }
        if (seen++ == n) {
            return no;
        }
    }
    return -1;
}

int CVDMReportInfoItemSensor::PidSupported(int pid) const
{
    return IsPidSupportInSample(&m_record.stValues, pid);
}

int32_t CVDMReportInfoItemSensor::PosI32(int at) const
{
    int32_t v = 0;
    std::memcpy(&v, m_record.ucPos + at, 4);
    return v;
}

int16_t CVDMReportInfoItemSensor::PhoneI16(int at) const
{
    int16_t v = 0;
    std::memcpy(&v, m_record.ucPhone + at, 2);
    return v;
}

// Capabilities count from 1 at the highest bit, so n = 3 tests mask 0x20. n must lie between 1 and
// 8.
int CVDMReportInfoItemSensor::HasPhoneCap(int n) const
{
    return (m_record.ucPhone[0] & (0x80u >> (n - 1))) != 0 ? 1 : 0;
}

// Number of detail lines under a sub-item. 0 means that whatever there is to say stands on the
// first-level line, so the cases here and in FirstLine must be changed together.
int CVDMReportInfoItemSensor::SecondCount(int w) const
{
    switch (w) {
    case 1: {
        int32_t fix = PosI32(32);
        // A fix value of 1 shows the first three position lines and 2 shows all seven;
        // PositionLine orders its cases to suit.
        return fix == 1 ? 3 : (fix == 2 ? 7 : 0);
    }
    case 2:
        return HasPhoneCap(1) != 0 || HasPhoneCap(2) != 0 ? 2 : 0;
    case 4:
        // One support line for each PID sub-item, 5 to 80.
        return 76;
    default:
        break;
    }
    int pid = PidOfSubItemNo(w);
    if (pid < 0) {
        return 0;
    }
    const int values = ReportPidValueCount(pid);
    // A PID the car did not answer has one line only, which says so.
    if (values <= 1 || PidSupported(pid) == 0 || ReportPidAnswered(&m_record.stValues, pid) == 0) {
        return 0;
    }
    if (pid == 0x01 || pid == 0x41) {
        int lines = 0;
        // Counts by asking MonitorOfLine until it runs out, so the count always agrees with the
        // lines produced. Without left-out monitors that is 13 for PID 0x01 and 11 for PID 0x41.
        while (MonitorOfLine(pid, lines) >= 0) {
            ++lines;
        }
        return lines;
    }
    // A value the car did not send makes no line; only a PID's last value
    // can be missing, so the lines keep their sub-indexes.
    int shown = values;
    while (shown > 0 && ReportPidHasValue(&m_record.stValues, pid, shown - 1) == 0) {
        --shown;
    }
    return shown;
}

// An id holds the kind in its low byte and the sub-item number in the next. Anything above that
// marks a detail line, which has no children; a sub-item number of 0 asks for the first level.
int CVDMReportInfoItemSensor::GetItemCntByParentItemId(uint32_t parent) const
{
    if ((parent & 0xFFu) != m_uiKind || (parent >> 16) != 0) {
        return 0;
    }
    int w = static_cast<int>((parent >> 8) & 0xFFu);
    if (w == 0) {
        int count = 0;
        while (GetSubItemNoByIdx(count) > 0) {
            ++count;
        }
        return count;
    }
    return SecondCount(w);
}

void CVDMReportInfoItemSensor::AppendNumberUnit(tagDiagnoseModeItemValue_t* out, int value, int unitType) const
{
    char16_t text[128] = {};
    SysIntToWStr(value, text);
    AppendValue(out, text);
    // The buffer is reused for the unit, so the number must be appended before this call. Without
    // a configuration or a unit name the bare number stays.
    if (m_pConfig != nullptr && m_pConfig->GetUnitName(unitType, text) == 0) {
        AppendValue(out, text);
    }
}

void CVDMReportInfoItemSensor::AppendPidValue(tagDiagnoseModeItemValue_t* out, int pid, int sub) const
{
    char16_t text[REPORT_PID_TEXT_UNITS] = {};
    // One call fills both texts: the value at the start of the buffer and its unit at a fixed
    // offset.
    if (ReportPidValueText(m_pConfig, &m_record.stValues, pid, sub, text) == 0) {
        AppendValue(out, text);
        AppendValue(out, text + REPORT_PID_UNIT_OFFSET);
    }
}

void CVDMReportInfoItemSensor::AppendSupport(tagDiagnoseModeItemValue_t* out, int supported) const
{
    char16_t text[128] = {};
    if (m_pConfig != nullptr) {
        m_pConfig->GetSupportText(supported, text);
    }
    AppendValue(out, text);
}

int CVDMReportInfoItemSensor::GetItemValueByParentItemId(uint32_t parent, int idx,
                                                         tagDiagnoseModeItemValue_t* out) const
{
    if (out == nullptr) {
        return -4;
    }
    if ((parent & 0xFFu) != m_uiKind || (parent >> 16) != 0) {
        return -4;
    }
    int w = static_cast<int>((parent >> 8) & 0xFFu);
    // A bad first-level index, negative ones included, is refused inside FirstLine, so the check
    // for a negative index below serves the detail lines alone.
    if (w == 0) {
        return FirstLine(idx, out);
    }
    if (idx < 0) {
        return -4;
    }
    return SecondLine(parent, w, idx, out);
}

int CVDMReportInfoItemSensor::FirstLine(int idx, tagDiagnoseModeItemValue_t* out) const
{
    int w = GetSubItemNoByIdx(idx);
    if (w < 0) {
        return -4;
    }
    // Only the monitor status can be at fault; the other values are readings.
    int state = kDiagLinePassed;
    // The order sets the precedence: not offered, no answer, fault, then pending. A PID without
    // data must be caught first, since its stored bytes say nothing about monitors.
    if (ShownNotOffered(w) != 0) {
        state = kDiagLineNotOffered;
    } else if (ShownUnanswered(w) != 0) {
        state = kDiagLineNoAnswer;
    } else if (w == 5 && m_iOK == 0) {
        state = kDiagLineFault;
    } else if ((w == 5 || w == 67) && PidSupported(PidOfSubItemNo(w)) != 0 && AnyMonitorOwed(PidOfSubItemNo(w)) != 0) {
        state = kDiagLinePending;
    }
    // The sub-item number goes into the second byte of the id: kind 1 with sub-item 5 gives 0x501,
    // which is then the parent id for its detail lines.
    BeginLine(out, m_uiKind + static_cast<uint32_t>(w) * 256u, state);
    CDiagnoseRel* rel = Texts();
    char16_t text[128] = {};
    switch (w) {
    case 1:
        if (rel != nullptr) rel->GetModeItemSubTitle(1, text);
        SetTitle(out, text);
        // Without a fix there are no detail lines, so the text for it has to stand here.
        if (PosI32(32) == 0 && m_pConfig != nullptr) {
            m_pConfig->GetPosText(0, text);
            AppendValue(out, text);
        }
        return 0;
    case 2:
        if (rel != nullptr) rel->GetModeItemSubTitle(256, text);
        SetTitle(out, text);
        // With neither angle available SecondCount gives 0, so the missing support is shown on
        // this line instead.
        if (HasPhoneCap(1) == 0 && HasPhoneCap(2) == 0) {
            AppendSupport(out, 0);
        }
        return 0;
    case 3:
        if (rel != nullptr) rel->GetModeItemSubTitle(257, text);
        SetTitle(out, text);
        if (HasPhoneCap(3) != 0) {
            AppendNumberUnit(out, PhoneI16(36), UNIT_ANGLE);
        } else {
            AppendSupport(out, 0);
        }
        return 0;
    case 4:
        if (rel != nullptr) rel->GetModeItemSubTitle(1024, text);
        SetTitle(out, text);
        return 0;
    case 81:
    case 82:
        if (rel != nullptr) rel->GetModeItemSubTitle(w == 81 ? 4096 : 4097, text);
        SetTitle(out, text);
        AppendNumberUnit(out, w == 81 ? m_record.iCounter2 : m_record.iCounter1, UNIT_DISTANCE_KM);
        return 0;
    default:
        break;
    }
    int pid = PidOfSubItemNo(w);
    if (pid < 0) {
        return 0;
    }
    if (rel != nullptr) rel->GetModeItemSubTitleLine(1020 + w, text, PidSupported(0x1D) == 0 ? 1 : 0);
    SetTitle(out, text);
    // A PID with several values gets its title alone here and its values as detail lines. An
    // unanswered one is the exception: it has no detail lines, so its text goes here.
    if (PidSupported(pid) == 0) {
        AppendSupport(out, 0);
    } else if (ReportPidValueCount(pid) == 1 || ReportPidAnswered(&m_record.stValues, pid) == 0) {
        AppendPidValue(out, pid, 0);
    }
    return 0;
}

void CVDMReportInfoItemSensor::PositionLine(int j, tagDiagnoseModeItemValue_t* out) const
{
    CDiagnoseRel* rel = Texts();
    char16_t text[128] = {};
    if (rel != nullptr) rel->GetLeafTitlePos(j, text);
    SetTitle(out, text);
    int32_t fix = PosI32(32);
    switch (j) {
    case 0:
        if (m_pConfig != nullptr) m_pConfig->GetPosText(fix, text);
        AppendValue(out, text);
        break;
    case 1:
        AppendNumberUnit(out, PosI32(36), UNIT_DISTANCE_M);
        break;
    case 2: {
        char coords[64] = {};
        std::snprintf(coords, sizeof(coords), "(%d,%d)", PosI32(56), PosI32(60));
        AppendValueNarrow(out, coords);
        break;
    }
    case 3:
        AppendNumberUnit(out, PosI32(40), UNIT_DISTANCE_M);
        break;
    case 4:
        AppendNumberUnit(out, PosI32(44), UNIT_ANGLE);
        break;
    case 5:
        AppendNumberUnit(out, PosI32(48), UNIT_SPEED_KMH);
        break;
    default: {
        _tagSysDateTime_t dt;
        std::memset(&dt, 0, sizeof(dt));
        SysTimeToDateTime(PosI32(52), &dt);
        char when[64] = {};
        std::snprintf(when, sizeof(when), "%d-%d-%d %d:%d:%d", dt.year, dt.month, dt.day, dt.hour, dt.minute,
                      dt.second);
        AppendValueNarrow(out, when);
        break;
    }
    }
}

// Translates a line index into a monitor index k: 0 is the trouble code count, 1 the lamp and 2 to
// 12 the eleven monitors. PID 0x41 starts at 2 because it shows neither count nor lamp. If k = 7
// is left out, the line after k = 6 is k = 8.
int CVDMReportInfoItemSensor::MonitorOfLine(int pid, int j) const
{
    // A compression-ignition engine has no monitor on the reserved bits: they
    // make no line rather than one under a spark-ignition title.
    const int compression = VSDAIsCompressionIgnition(m_record.stValues);
    int line = 0;
    for (int k = pid == 0x01 ? 0 : 2; k <= 12; ++k) {
        if (compression != 0 && k >= 5 && VSDAIsReservedOnCompression(k - 5) != 0) {
            continue;
        }
        if (line == j) {
            return k;
        }
        ++line;
    }
    return -1;
}

// Writes one line and replaces the passed state from BeginLine where the bits say otherwise. k
// must come from MonitorOfLine for the same PID, since the titles and bit positions follow from
// it.
void CVDMReportInfoItemSensor::MonitorLine(int pid, int k, tagDiagnoseModeItemValue_t* out) const
{
    CDiagnoseRel* rel = Texts();
    char16_t text[128] = {};
    if (rel != nullptr) {
        if (k >= 5 && VSDAIsCompressionIgnition(m_record.stValues) != 0) {
            rel->GetLeafTitleMonitorStatCI(k, text);
        } else {
            rel->GetLeafTitleMonitorStat(k, text);
        }
    }
    SetTitle(out, text);
    const uint8_t* bytes = pid == 0x01 ? m_record.stValues.ucPid01 : m_record.stValues.ucPid41;
    const uint8_t a = bytes[0];
    if (k == 0) {
        out->iOK = (a & 0x7F) == 0 ? 1 : 0;
        AppendNumberUnit(out, a & 0x7F, UNIT_COUNT);
        return;
    }
    if (k == 1) {
        out->iOK = (a >> 7) == 0 ? 1 : 0;
        if (m_pConfig != nullptr) m_pConfig->GetMilText(a >> 7, text);
        AppendValue(out, text);
        return;
    }
    const int supported = VSDAMonitorSupported(bytes, k - 2);
    // The car reports "not complete", so the bit is turned round here for the finish text.
    const int finished = VSDAMonitorNotComplete(bytes, k - 2) == 0 ? 1 : 0;
    // In PID 0x41 the bits of B 0-2 and C say whether a monitor runs this
    // drive cycle, not whether the car has it.
    if (pid == 0x41) {
        if (m_pConfig != nullptr) m_pConfig->GetEnableText(supported, text);
        AppendValue(out, text);
    } else {
        AppendSupport(out, supported);
    }
    // A monitor the car does not have, or that does not run this drive
    // cycle, runs no test: "not complete" beside it would read as a test
    // still owed.
    if (supported == 0) {
        return;
    }
    if (finished == 0) {
        out->iOK = kDiagLinePending;
    }
    AppendValue(out, u"  ");
    if (m_pConfig != nullptr) m_pConfig->GetFinishText(finished, text);
    AppendValue(out, text);
}

// Owed means supported and not complete. The bitwise & needs both helpers to answer with 0 or 1.
// The count and lamp lines, k = 0 and 1, are never owed.
int CVDMReportInfoItemSensor::MonitorOwed(int pid, int k) const
{
    if (k < 2 || k > 12) {
        return 0;
    }
    const uint8_t* bytes = pid == 0x01 ? m_record.stValues.ucPid01 : m_record.stValues.ucPid41;
    return VSDAMonitorSupported(bytes, k - 2) & VSDAMonitorNotComplete(bytes, k - 2);
}

// Goes through MonitorOfLine, so a monitor that makes no line cannot mark the status as pending
// either.
int CVDMReportInfoItemSensor::AnyMonitorOwed(int pid) const
{
    for (int j = 0;; ++j) {
        const int k = MonitorOfLine(pid, j);
        if (k < 0) {
            return 0;
        }
        if (MonitorOwed(pid, k) != 0) {
            return 1;
        }
    }
}

int CVDMReportInfoItemSensor::SecondLine(uint32_t parent, int w, int j, tagDiagnoseModeItemValue_t* out) const
{
    // The line index, counted from 1, goes above bit 16: index 2 under 0x501 gives 0x30501.
    BeginLine(out, parent + static_cast<uint32_t>(j + 1) * 65536u, 1);
    // An index past the end still returns 0 with a line that has an id but no title or value,
    // unlike FirstLine, which returns -4.
    if (j >= SecondCount(w)) {
        return 0;
    }
    CDiagnoseRel* rel = Texts();
    char16_t text[128] = {};
    if (w == 1) {
        PositionLine(j, out);
        return 0;
    }
    if (w == 2) {
        if (rel != nullptr) rel->GetLeafTitleESIncline(j, text);
        SetTitle(out, text);
        // Line j uses capability j + 1 and the 16-bit angle at offset 32 or 34. The third angle,
        // at 36, belongs to sub-item 3.
        if (HasPhoneCap(j + 1) != 0) {
            AppendNumberUnit(out, PhoneI16(32 + 2 * j), UNIT_ANGLE);
        } else {
            AppendSupport(out, 0);
        }
        return 0;
    }
    if (w == 4) {
        // Line j stands for item id 1025 + j and sub-item j + 5, the same pairing
        // SubItemNoOfItemId makes.
        if (rel != nullptr) rel->GetModeItemSubTitle(1025 + j, text);
        SetTitle(out, text);
        AppendSupport(out, PidSupported(PidOfSubItemNo(j + 5)));
        return 0;
    }
    int pid = PidOfSubItemNo(w);
    if (pid == 0x01 || pid == 0x41) {
        MonitorLine(pid, MonitorOfLine(pid, j), out);
    } else if (pid == 0x03) {
        if (rel != nullptr) rel->GetLeafTitleFSS(j + 1, text);
        SetTitle(out, text);
        if (m_pConfig != nullptr) m_pConfig->GetFuelSysStatusText(m_record.stValues.ucPid03[j], text);
        AppendValue(out, text);
    } else if (pid >= 0x06 && pid <= 0x09) {
        // PIDs 0x06 and 0x07 carry banks 1 and 3, 0x08 and 0x09 banks 2 and 4. The second value (j
        // = 1) of PID 0x08 is therefore bank 2 + 2 = 4.
        int bank = (pid <= 0x07 ? 1 : 2) + 2 * j;
        if (rel != nullptr) {
            if (pid == 0x06 || pid == 0x08) rel->GetLeafTitleSFTB(bank, text);
            else rel->GetLeafTitleLFTB(bank, text);
        }
        SetTitle(out, text);
        AppendPidValue(out, pid, j);
    } else if (pid == 0x13 || pid == 0x1D) {
        char16_t title[64] = {};
        ReportO2SensorTitle(m_pConfig, pid == 0x13 ? 1 : 0, j + 1, title);
        SetTitle(out, title);
        uint8_t present = pid == 0x13 ? m_record.stValues.ucPid13 : m_record.stValues.ucPid1D;
        // Here the lowest bit is the first sensor, the reverse of the phone capability bits.
        if (m_pConfig != nullptr) m_pConfig->GetExistText((present >> j) & 1, text);
        AppendValue(out, text);
    } else if ((pid >= 0x14 && pid <= 0x1B) || (pid >= 0x24 && pid <= 0x2B) || (pid >= 0x34 && pid <= 0x3B)) {
        if (rel != nullptr) {
            // The first value is a voltage for PIDs 0x14 to 0x1B and a ratio for the two later
            // groups. The second is a fuel trim, a voltage or a current, in the order of the
            // groups.
            if (pid <= 0x1B) {
                if (j == 0) rel->GetLeafTitleV(text);
                else rel->GetLeafTitleSTFT(text);
            } else if (j == 0) {
                rel->GetLeafTitleER(text);
            } else if (pid <= 0x2B) {
                rel->GetLeafTitleV(text);
            } else {
                rel->GetLeafTitleC(text);
            }
        }
        SetTitle(out, text);
        AppendPidValue(out, pid, j);
    }
    return 0;
}

} // namespace Obd2Core
