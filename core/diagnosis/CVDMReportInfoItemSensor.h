#pragma once
// The mode report items that carry a whole table of mode-01 values: the
// system status (kind 1, live values with the phone's position and sensors)
// and the freeze frame (kind 2). Both share one 611-byte record; a bitmap of
// sub-item numbers says which first-level lines the item shows:
//   1 phone position (every data-item id not listed below), 2 phone inclines
//   (256), 3 a third phone angle (257), 4 supported PIDs (1024), 5-80 the
//   mode-01 PIDs 0x01-0x4E without 0x20 and 0x40 (1025-1100), 81 counter 2
//   (4096), 82 counter 1 (4097).
// Sensor items never make a report fail: their OK flag stays 1, but for the
// system status's monitor status (stored codes, the lamp on). A readiness
// monitor the car has but has not completed makes its line, and the system
// status, pending (kDiagLinePending): no fault, but no car ready for an
// inspection either. A shown PID the car did not answer makes its line, and
// the item, not answered (kDiagLineNoAnswer): neither passed nor failed. A
// shown PID the car does not list in the record's support words was chosen
// but never asked: its line is not offered (kDiagLineNotOffered), and so is
// an item that shows nothing else. The record alone says so, in every form
// it is stored in.

#include <cstdint>

#include "core/diagnosis/CVDMReportInfoItem.h"
#include "core/link/VSDAValues.h"

namespace Obd2Core {

struct tagVDMSensorRecord_t {
    uint8_t ucBitmap[32];          // sub-item n: bit 0x80 >> ((n - 1) % 8) of byte (n - 1) / 8
    uint8_t ucPos[64];             // the phone position record's body (host order)
    uint8_t ucPhone[40];           // bytes 8-47 of the phone-sensor record (host order)
    tagVSDAValues_t stValues;      // the decoded mode-01 value table
    int32_t iCounter2;
    int32_t iCounter1;
};

class CVDMReportInfoItemSensor : public CVDMReportInfoItem {
public:
    static constexpr int kRecordSize = 611;
    static constexpr int kPidValuesSize = 441;

    ~CVDMReportInfoItemSensor() override = default;

    int GetPackSize(int flag) const override;
    int PackTo(uint8_t* buf, int flag) const override;
    int UnpackFrom(const uint8_t* buf, int len, int flag) override;
    int GetItemCntByParentItemId(uint32_t parent) const override;
    int GetItemValueByParentItemId(uint32_t parent, int idx, tagDiagnoseModeItemValue_t* out) const override;
    // The number of the n-th present sub-item (from 0, lowest number first);
    // -1 when fewer are present. The freeze frame passes over number 4.
    int GetSubItemNoByIdx(int n) const;

    // Copies the record. A system status whose monitor status shows stored
    // trouble codes or a lit check-engine lamp is not OK: the item must not
    // read "OK" above the very lines that say otherwise. One whose monitor
    // status shows a monitor not complete is pending.
    void SetRecord(const tagVDMSensorRecord_t& record);
    const tagVDMSensorRecord_t& GetRecord() const { return m_record; }

    // 1 when one of the shown PIDs the car has holds an answer.
    int AnyShownAnswered() const;

    // The sub-item number of a check item's data-item id.
    static int SubItemNoOfItemId(int id);
    // The mode-01 PID of sub-item number 5-80, else -1.
    static int PidOfSubItemNo(int no);
    static void SetSubItemBit(uint8_t* bitmap, int no);
    static int IsSubItemBit(const uint8_t* bitmap, int no);

protected:
    CVDMReportInfoItemSensor(uint32_t kind, CConfigCtrl* config);

private:
    int FirstLine(int idx, tagDiagnoseModeItemValue_t* out) const;
    int SecondLine(uint32_t parent, int w, int j, tagDiagnoseModeItemValue_t* out) const;
    void PositionLine(int j, tagDiagnoseModeItemValue_t* out) const;
    // The monitor state k (numbered as PID 0x01's lines: 0 count, 1 lamp,
    // 2-4 B bits 0-2, 5-12 C and D bits 0-7) shown at line j of PID 0x01 or
    // 0x41; -1 past the last line.
    int MonitorOfLine(int pid, int j) const;
    void MonitorLine(int pid, int k, tagDiagnoseModeItemValue_t* out) const;
    // 1 when monitor state k (2-12) of PID 0x01 is supported, or of PID 0x41
    // enabled, and not complete.
    int MonitorOwed(int pid, int k) const;
    // 1 when one of the lines of PID 0x01 or 0x41 shows a monitor owed.
    int AnyMonitorOwed(int pid) const;
    // 1 when first-level line w shows a PID the car has but did not answer.
    int ShownUnanswered(int w) const;
    // 1 when first-level line w shows a PID the car does not list.
    int ShownNotOffered(int w) const;
    // 1 when there are shown lines and every one is a PID the car does not
    // list: the item checked nothing.
    int AllShownNotOffered() const;
    // 1 when one of the shown PIDs was not answered: the item cannot be
    // called passed on values that never came.
    int AnyShownUnanswered() const;
    // 1 unless the shown monitor status reports stored codes or the lamp on.
    int MonitorStatusOK() const;
    // Sets the not-answered and not-offered marks, and the OK flag and
    // pending mark of a system status.
    void RateMonitorStatus();
    int SecondCount(int w) const;
    int PidSupported(int pid) const;
    int32_t PosI32(int at) const;
    int16_t PhoneI16(int at) const;
    int HasPhoneCap(int n) const;
    void AppendNumberUnit(tagDiagnoseModeItemValue_t* out, int value, int unitType) const;
    void AppendPidValue(tagDiagnoseModeItemValue_t* out, int pid, int sub) const;
    void AppendSupport(tagDiagnoseModeItemValue_t* out, int supported) const;

    tagVDMSensorRecord_t m_record;
};

} // namespace Obd2Core
