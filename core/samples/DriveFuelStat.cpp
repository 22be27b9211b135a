/*
 * Folds tours into drive or fuel records, one per calendar period, and converts lists of such
 * records to and from a byte form with a fixed byte order. The calculation sorts the tours, counts
 * the periods with OpensNewPeriod, then adds each tour to its period's record. The byte form is a
 * head, the record size, the count and the records. Drive and fuel share the templates and differ
 * in the record type and its field conversion and adding function. Arrays handed out by
 * calculating and reading belong to the caller, who frees them with delete[].
 */
#include "core/samples/DriveFuelStat.h"

#include <cstring>
#include <new>
#include <vector>

#include "core/foundation/CommonTools.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

namespace {

// In seconds, and both limits must be exceeded: a tour of exactly 10800 s (three hours) does not
// count as tired driving, nor do 150 s of idling count as long.
constexpr int32_t kTiredDriveS = 10800;
constexpr int32_t kLongIdleS = 150;

// Little-endian field conversion of the two period records.
void EncodeRecord(const tagVDRSampleItem_t& r, uint8_t* out)
{
    const int32_t flag = GetByteOrderFlag(1);
    // The first 52 bytes are thirteen 4-byte fields, floats and corner points included, moved as
    // raw bits. The static_asserts beside the struct hold that layout; reordering its fields
    // changes the byte form.
    uint32_t words[13];
    std::memcpy(words, &r, sizeof(words));
    for (int i = 0; i < 13; ++i) SysBufWriteU32(flag, words[i], out + 4 * i);
    // The counters are converted one by one: taken in pairs as 32-bit words, they would change
    // places on a big-endian machine.
    SysBufWriteU16(flag, r.urgentAcceCnt, out + 52);
    SysBufWriteU16(flag, r.urgentDeceCnt, out + 54);
    SysBufWriteU16(flag, r.tiredDriveCnt, out + 56);
    SysBufWriteU16(flag, r.idlingLongCnt, out + 58);
    std::memcpy(out + 60, r.driveHour, 3);
    out[63] = r.reserved;
}

// The mirror of EncodeRecord; offsets and widths have to change in both together.
void DecodeRecord(const uint8_t* in, tagVDRSampleItem_t& r)
{
    const int32_t flag = GetByteOrderFlag(1);
    uint32_t words[13];
    for (int i = 0; i < 13; ++i) words[i] = SysBufReadU32(in + 4 * i, flag);
    std::memcpy(&r, words, sizeof(words));
    r.urgentAcceCnt = SysBufReadU16(in + 52, flag);
    r.urgentDeceCnt = SysBufReadU16(in + 54, flag);
    r.tiredDriveCnt = SysBufReadU16(in + 56, flag);
    r.idlingLongCnt = SysBufReadU16(in + 58, flag);
    std::memcpy(r.driveHour, in + 60, 3);
    r.reserved = in[63];
}

void EncodeRecord(const tagVFuelSampleItem_t& r, uint8_t* out)
{
    const int32_t flag = GetByteOrderFlag(1);
    // Nine words cover the whole 36-byte record, which has no narrower fields.
    uint32_t words[9];
    std::memcpy(words, &r, sizeof(words));
    for (int i = 0; i < 9; ++i) SysBufWriteU32(flag, words[i], out + 4 * i);
}

void DecodeRecord(const uint8_t* in, tagVFuelSampleItem_t& r)
{
    const int32_t flag = GetByteOrderFlag(1);
    uint32_t words[9];
    for (int i = 0; i < 9; ++i) words[i] = SysBufReadU32(in + 4 * i, flag);
    std::memcpy(&r, words, sizeof(words));
}

// The base info behind the head: R, n, then n records of R bytes.
template <class Record, class Samples>
class TStatSamplesBDBaseInfo {
public:
    static constexpr uint32_t kRecordSize = sizeof(Record);

    void Clear() { m_records.clear(); }
    // The 8 bytes are the record size and the count: two fuel records give 8 + 72 = 80.
    int Size() const { return 8 + static_cast<int>(kRecordSize * m_records.size()); }
    int Write(const char*, uint8_t* buf)
    {
        const int32_t flag = GetByteOrderFlag(1);
        SysBufWriteU32(flag, kRecordSize, buf);
        SysBufWriteU32(flag, static_cast<uint32_t>(m_records.size()), buf + 4);
        for (size_t i = 0; i < m_records.size(); ++i) {
            EncodeRecord(m_records[i], buf + 8 + kRecordSize * i);
        }
        return Size();
    }
    // The buffer comes from the cloud: the record size and count are checked
    // against the bytes before anything is allocated.
    int Read(const char*, const uint8_t* buf, int len)
    {
        Clear();
        if (buf == nullptr || len < 8) {
            return -1;
        }
        const int32_t flag = GetByteOrderFlag(1);
        const uint32_t r = SysBufReadU32(buf, flag);
        const uint32_t n = SysBufReadU32(buf + 4, flag);
        // The sender's record may be longer than ours but not shorter, or decoding would run past
        // it. The count must fit the signed count of the list form.
        if (r < kRecordSize || n > 0x7FFFFFFFu) {
            return -1;
        }
        // Computed in 64 bits: a size and a count of 65536 each would multiply to 0 in 32 bits and
        // pass the length check.
        const uint64_t need = 8 + static_cast<uint64_t>(r) * n;
        if (need > static_cast<uint64_t>(len)) {
            return -1;
        }
        m_records.resize(n);
        for (uint32_t i = 0; i < n; ++i) {
            // Steps by the sender's record size and decodes only the fields known here. Fuel
            // records of 40 bytes start at 8 and 48, and the last 4 bytes of each are skipped.
            DecodeRecord(buf + 8 + static_cast<uint64_t>(r) * i, m_records[i]);
        }
        return static_cast<int>(need);
    }
    // The array is a new copy that passes to whoever receives the item. An empty list succeeds
    // with a null pointer; a failed allocation leaves count 0 and answers -1.
    int ToItem(const char*, Samples& item) const
    {
        item.count = static_cast<int32_t>(m_records.size());
        item.items = nullptr;
        if (!m_records.empty()) {
            item.items = new (std::nothrow) Record[m_records.size()];
            if (item.items == nullptr) {
                item.count = 0;
                return -1;
            }
            std::memcpy(item.items, m_records.data(), sizeof(Record) * m_records.size());
        }
        return 0;
    }
    int FromItem(const char*, const Samples& item)
    {
        // Null items or a count of zero or less give an empty range, so the list simply becomes
        // empty.
        m_records.assign(item.items, item.items + (item.items != nullptr && item.count > 0 ? item.count : 0));
        return 0;
    }

private:
    std::vector<Record> m_records;
};

using TVDRSamplesBDBaseInfo = TStatSamplesBDBaseInfo<tagVDRSampleItem_t, tagVDRSamples_t>;
using TVFuelSamplesBDBaseInfo = TStatSamplesBDBaseInfo<tagVFuelSampleItem_t, tagVFuelSamples_t>;
using VDRTool = TBDSComDataTool<TBDSComHead<tagVDRSamples_t, 1u, 1u, 1u>, TVDRSamplesBDBaseInfo, tagVDRSamples_t, 0>;
using VFuelTool =
    TBDSComDataTool<TBDSComHead<tagVFuelSamples_t, 1u, 1u, 1u>, TVFuelSamplesBDBaseInfo, tagVFuelSamples_t, 0>;

// The first tour has to set both ends: a zeroed record would otherwise keep its begin of 0, as no
// normal begin time lies below it.
void Widen(int32_t& begin, int32_t& end, int isNew, const tagTourSample_t& t)
{
    if (isNew != 0) {
        begin = t.nBeginTime;
        end = t.nEndTime;
        return;
    }
    if (t.nBeginTime < begin) begin = t.nBeginTime;
    if (t.nEndTime > end) end = t.nEndTime;
}

// Expects an hour from 0 to 23. Hour 13 goes to byte 1, bit 0x80 >> 5 = 0x04.
void MarkHour(uint8_t* map, int hour)
{
    map[hour / 8] = static_cast<uint8_t>(map[hour / 8] | (0x80 >> (hour % 8)));
}

template <class Item, class AddFn>
int Calc(int begin, int end, int timeSpan, tagTourSample_t* tours, int count, Item** out, int* outCount, AddFn add)
{
    // The interval is only checked for order, not used to filter: the caller passes the tours that
    // belong to it.
    if (tours == nullptr || out == nullptr || outCount == nullptr || begin >= end || count <= 0 ||
        IsRefusedTimeSpan(timeSpan) != 0) {
        return -4;
    }
    // Reorders the caller's array by begin time. The period test looks only at the current
    // period's first tour, so out of order a month could be opened twice.
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (tours[j].nBeginTime < tours[i].nBeginTime) {
                const tagTourSample_t t = tours[i];
                tours[i] = tours[j];
                tours[j] = t;
            }
        }
    }
    // A first pass counts the periods to size the array. By month, tours of 30 January, 31 January
    // and 2 February give two. The second pass must apply the same test, or cur would leave the
    // array.
    int periods = 1;
    int32_t opener = tours[0].nBeginTime;
    for (int i = 1; i < count; ++i) {
        if (OpensNewPeriod(opener, tours[i].nBeginTime, timeSpan) != 0) {
            ++periods;
            opener = tours[i].nBeginTime;
        }
    }
    // The parentheses zero the records, and the adding functions rely on it: a begin time of 0
    // tells them that no tour has been added yet.
    Item* items = new Item[static_cast<size_t>(periods)]();
    int cur = 0;
    opener = tours[0].nBeginTime;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && OpensNewPeriod(opener, tours[i].nBeginTime, timeSpan) != 0) {
            ++cur;
            opener = tours[i].nBeginTime;
        }
        add(&items[cur], &tours[i]);
    }
    *out = items;
    *outCount = periods;
    return 0;
}

template <class Tool, class Samples, class Item>
int Read(const uint8_t* buf, int len, int* count, Item** items)
{
    if (buf == nullptr || len < 0 || count == nullptr || items == nullptr) {
        return -4;
    }
    Samples s{0, nullptr};
    const int r = Tool::Read("", buf, len, s);
    if (r != 0) {
        // Frees whatever the tool may have left in the list; the caller's count and items stay
        // untouched on failure.
        delete[] s.items;
        return r;
    }
    *count = s.count;
    *items = s.items;
    return 0;
}

template <class Tool, class Samples, class Item>
int Write(const Item* items, int count, uint8_t* buf, int len)
{
    if (count < 0 || (count > 0 && items == nullptr) || buf == nullptr) {
        return -4;
    }
    // The list form has no const pointer; FromItem only copies from it.
    Samples s{count, const_cast<Item*>(items)};
    if (Tool::GetSize(s) > len) {
        return -4;
    }
    // Clears the whole buffer, so bytes behind the written list are zero and not leftovers.
    std::memset(buf, 0, static_cast<size_t>(len));
    return Tool::Write("", buf, len, s);
}

} // namespace

int IsRefusedTimeSpan(int timeSpan) { return timeSpan >= 3 && timeSpan <= 5 ? 1 : 0; }

// Time span 0 separates by year, 1 by month, 2 by day. From 31 January to 1 February a new period
// opens for 1 and 2 but not for 0. With other values none opens, so all tours land in one record;
// Calc turns 3 to 5 away beforehand.
int OpensNewPeriod(int32_t openerStart, int32_t start, int timeSpan)
{
    if (timeSpan < 0 || timeSpan > 2) {
        return 0;
    }
    _tagSysDateTime_t a, b;
    SysTimeToDateTime(openerStart, &a);
    SysTimeToDateTime(start, &b);
    if (a.year != b.year) return 1;
    // The year has already been compared, so March of two different years is never merged.
    if (timeSpan >= 1 && a.month != b.month) return 1;
    if (timeSpan >= 2 && a.day != b.day) return 1;
    return 0;
}

void AddTourToVDRSample(tagVDRSampleItem_t* p, const tagTourSample_t* t)
{
    if (p == nullptr || t == nullptr) {
        return;
    }
    // Taken before Widen fills in the begin time, because the corner points below need the answer
    // too.
    const int isNew = p->beginTime == 0 ? 1 : 0;
    Widen(p->beginTime, p->endTime, isNew, *t);
    p->driveDistance += t->nDriveDistance;
    p->driveTime += t->nDriveTime;
    p->idlingTime += t->nIdleTime;
    p->idlingFuel += t->fIdleFuel;
    p->driveFuel += t->fDriveFuel;
    // Priced tour by tour, so a price change between tours is respected: 10 units at 1.5 and 10 at
    // 2 add up to 35.
    p->idlingFuelSpend += t->fIdleFuel * t->fFuelPrice;
    p->driveFuelSpend += t->fDriveFuel * t->fFuelPrice;
    if (isNew != 0) {
        // The first tour's corners are copied: compared with the zeroed ones, the area would
        // stretch to the point 0, 0.
        p->leftTopPos = {t->stLeftTop.x, t->stLeftTop.y};
        p->rightBottomPos = {t->stRightBottom.x, t->stRightBottom.y};
    } else {
        // The area grows to hold both tours. Since y increases upwards, the top keeps the larger y
        // and the bottom the smaller.
        if (t->stLeftTop.x < p->leftTopPos.x) p->leftTopPos.x = t->stLeftTop.x;
        if (t->stLeftTop.y > p->leftTopPos.y) p->leftTopPos.y = t->stLeftTop.y;
        if (t->stRightBottom.x > p->rightBottomPos.x) p->rightBottomPos.x = t->stRightBottom.x;
        if (t->stRightBottom.y < p->rightBottomPos.y) p->rightBottomPos.y = t->stRightBottom.y;
    }
    p->urgentAcceCnt = static_cast<uint16_t>(p->urgentAcceCnt + t->nUrgentAccCount);
    p->urgentDeceCnt = static_cast<uint16_t>(p->urgentDeceCnt + t->nUrgentDecCount);
    // Measures from begin to end, idling included, and in 64 bits so that the difference cannot
    // overflow.
    if (static_cast<int64_t>(t->nEndTime) - t->nBeginTime > kTiredDriveS) ++p->tiredDriveCnt;
    if (t->nIdleTime > kLongIdleS) ++p->idlingLongCnt;
    _tagSysDateTime_t dt;
    SysTimeToDateTime(t->nBeginTime, &dt);
    const int h = dt.hour;
    MarkHour(p->driveHour, h);
    // Steps in full hours from the begin. A tour from 22:30 to 00:40 marks 22, then 23 and,
    // through the remainder, 0; the next step, 01:30, lies past the end. After 23 steps all 24
    // hours are marked, so a longer tour adds nothing.
    for (int k = 1; k <= 23; ++k) {
        if (static_cast<int64_t>(t->nBeginTime) + 3600LL * k > t->nEndTime) break;
        MarkHour(p->driveHour, (h + k) % 24);
    }
}

void AddTourToVFuelSample(tagVFuelSampleItem_t* p, const tagTourSample_t* t)
{
    if (p == nullptr || t == nullptr) {
        return;
    }
    // The test for an empty record is evaluated before Widen runs, although Widen changes the same
    // field through its reference.
    Widen(p->beginTime, p->endTime, p->beginTime == 0 ? 1 : 0, *t);
    p->distance += t->nDriveDistance;
    p->dynamicTime += t->nDriveTime;
    p->staticTime += t->nIdleTime;
    p->dynamicGasUse += t->fDriveFuel;
    p->staticGasUse += t->fIdleFuel;
    p->dynamicGasSpend += t->fDriveFuel * t->fFuelPrice;
    p->staticGasSpend += t->fIdleFuel * t->fFuelPrice;
}

int CalcVDRSamples(int begin, int end, int timeSpan, tagTourSample_t* tours, int count, tagVDRSampleItem_t** out,
                   int* outCount)
{
    return Calc(begin, end, timeSpan, tours, count, out, outCount, AddTourToVDRSample);
}

int CalcVFuelSamples(int begin, int end, int timeSpan, tagTourSample_t* tours, int count,
                     tagVFuelSampleItem_t** out, int* outCount)
{
    return Calc(begin, end, timeSpan, tours, count, out, outCount, AddTourToVFuelSample);
}

// 24 bytes precede the records, among them the 8 for record size and count: three drive records
// need 24 + 192 = 216 bytes, three fuel records 132. The factors must match the sizes of the
// record structs.
int VDRSamplesBufferSize(int count) { return 24 + 64 * count; }
int VFuelSamplesBufferSize(int count) { return 24 + 36 * count; }

int WriteVDRSamples(const tagVDRSampleItem_t* items, int count, uint8_t* buf, int len)
{
    return Write<VDRTool, tagVDRSamples_t>(items, count, buf, len);
}

int WriteVFuelSamples(const tagVFuelSampleItem_t* items, int count, uint8_t* buf, int len)
{
    return Write<VFuelTool, tagVFuelSamples_t>(items, count, buf, len);
}

int PackVDRSamples(const tagVDRSampleItem_t* items, int count, tagDataPack_t* pack)
{
    // Checked before the buffer is sized: a count of -1 would give -40 bytes, which becomes a huge
    // number as size_t.
    if (count < 0) return -4;
    std::vector<uint8_t> buf(static_cast<size_t>(VDRSamplesBufferSize(count)));
    const int r = WriteVDRSamples(items, count, buf.data(), static_cast<int>(buf.size()));
    return r != 0 ? r : PackDataPack(buf.data(), static_cast<int>(buf.size()), pack);
}

int PackVFuelSamples(const tagVFuelSampleItem_t* items, int count, tagDataPack_t* pack)
{
    if (count < 0) return -4;
    std::vector<uint8_t> buf(static_cast<size_t>(VFuelSamplesBufferSize(count)));
    const int r = WriteVFuelSamples(items, count, buf.data(), static_cast<int>(buf.size()));
    return r != 0 ? r : PackDataPack(buf.data(), static_cast<int>(buf.size()), pack);
}

int ReadVDRSamples(const uint8_t* buf, int len, int* count, tagVDRSampleItem_t** items)
{
    return Read<VDRTool, tagVDRSamples_t>(buf, len, count, items);
}

int ReadVFuelSamples(const uint8_t* buf, int len, int* count, tagVFuelSampleItem_t** items)
{
    return Read<VFuelTool, tagVFuelSamples_t>(buf, len, count, items);
}

} // namespace Obd2Core
