#pragma once
// One result item of a mode report: the result of one check item kind of a
// diagnosis mode unit. An item writes and reads its own record inside the
// report and answers the screens' result lines below its kind. The lines form
// a tree addressed by item ids: byte 0 the kind, bytes 1 to 3 the children
// of the levels below it. Items are never changed once a report holds them.

#include <cstdint>

#include "core/diagnosis/DiagnoseModeItemValue.h"

namespace Obd2Core {

class CConfigCtrl;
class CDiagnoseRel;

class CVDMReportInfoItem {
public:
    CVDMReportInfoItem(uint32_t kind, CConfigCtrl* config)
        : m_uiKind(kind), m_iOK(1), m_iPending(0), m_iNoAnswer(0), m_iNotOffered(0), m_pConfig(config)
    {
    }
    virtual ~CVDMReportInfoItem() = default;
    CVDMReportInfoItem(const CVDMReportInfoItem&) = delete;
    CVDMReportInfoItem& operator=(const CVDMReportInfoItem&) = delete;

    // Byte-order flag of the records: 1 the device's own order (report
    // files), 0 little-endian (report buffers).
    virtual int GetPackSize(int flag) const = 0;
    // Writes GetPackSize(flag) bytes (zeroed by the caller); the bytes written.
    virtual int PackTo(uint8_t* buf, int flag) const = 0;
    // Replaces the content by the record in len bytes and sets the OK flag:
    // 0, or -1 for a record whose counts or offsets reach past len (the item
    // is then left empty).
    virtual int UnpackFrom(const uint8_t* buf, int len, int flag) = 0;
    virtual int GetItemCntByParentItemId(uint32_t parent) const = 0;
    virtual int GetItemValueByParentItemId(uint32_t parent, int idx, tagDiagnoseModeItemValue_t* out) const = 0;
    // The "DiagnoseModeRel" text "Title_%d" of the kind, into 64 units.
    int GetTitle(char16_t* out) const;

    uint32_t GetKind() const { return m_uiKind; }
    int32_t IsOK() const { return m_iOK; }
    // The state of the item's own line: a fault; not answered (values the
    // car did not send, neither passed nor failed); not offered (every value
    // shown is one the car does not list, so nothing was checked); passed
    // with a test still owed (kDiagLinePending); or passed. A fault outranks
    // what is missing. The OK flag alone makes the report's result.
    int32_t GetLineState() const;
    // Marks the item as not answered: the read it was made from failed, so
    // it holds nothing the car sent. Reports keep the mark in their index.
    void SetNoAnswer() { m_iNoAnswer = 1; }

    // The typed readers' flag for a record flag.
    static int32_t SysFlag(int flag);

protected:
    // Line helpers: the record cleared, id and OK set; titles cut to 63
    // characters, values joined from parts, a part that does not fit left out.
    // The configuration's diagnosis texts, or null without a configuration.
    CDiagnoseRel* Texts() const;

    static void BeginLine(tagDiagnoseModeItemValue_t* out, uint32_t id, int ok);
    static void SetTitle(tagDiagnoseModeItemValue_t* out, const char16_t* text);
    static void AppendTitle(tagDiagnoseModeItemValue_t* out, const char16_t* text);
    static void AppendValue(tagDiagnoseModeItemValue_t* out, const char16_t* text);
    static void AppendValueNarrow(tagDiagnoseModeItemValue_t* out, const char* text);
    // Appends whole when it fits into units (with its terminator), else nothing.
    static void AppendPart(char16_t* field, int units, const char16_t* text);

    uint32_t m_uiKind;
    int32_t m_iOK;
    int32_t m_iPending;  // 1 when an OK item still owes a test; set with the OK flag
    int32_t m_iNoAnswer; // 1 when values the item was asked for did not come
    int32_t m_iNotOffered; // 1 when every value shown is one the car does not offer
    CConfigCtrl* m_pConfig;
};

} // namespace Obd2Core
