#pragma once
// Texts of the values that mode reports show: mode-01 PID values with their
// unit names, O2 sensor monitor results (mode 05) and on-board test results
// (mode 06, legacy and CAN forms). Stateless: every function reads the
// configuration's string sections and writes into the caller's record.
#include <cstdint>

#include "core/link/VSDAValues.h"

namespace Obd2Core {

class CConfigCtrl;

// Units of the PID value text: the value in units 0 to 31, the unit name in 32 to 39.
constexpr int REPORT_PID_TEXT_UNITS = 40;
constexpr int REPORT_PID_UNIT_OFFSET = 32;

// One on-board test result of a legacy protocol (mode 06).
struct tagReportLegacyTest_t {
    uint8_t ucCid;        // component id
    uint8_t ucTid;        // test id
    uint8_t ucReserved[2];
    uint32_t uiValue;     // test value
    uint32_t uiLimit;     // limit
    int32_t iLimitKind;   // 1 the limit is a maximum, 0 a minimum
};
static_assert(sizeof(tagReportLegacyTest_t) == 16);

// One on-board test result of a CAN protocol (mode 06), raw as received.
struct tagReportCanTest_t {
    uint8_t ucMid;        // monitor id
    uint8_t ucTid;        // test id
    uint8_t ucUasId;      // unit and scaling id
    uint8_t ucReserved;
    uint16_t usValue;
    uint16_t usMin;
    uint16_t usMax;
};
static_assert(sizeof(tagReportCanTest_t) == 10);

// Texts of one O2 sensor monitor test (mode 05).
struct tagReportO2TestTexts_t {
    char16_t szTid[4];     // two upper-case hex digits
    char16_t szValue[16];
    char16_t szMin[16];
    char16_t szMax[16];
    char16_t szUnit[16];
    char16_t szResult[8];
    char16_t szName[64];
};

// Texts of one legacy on-board test.
struct tagReportLegacyTestTexts_t {
    char16_t szTid[4];
    char16_t szCid[4];
    char16_t szValue[12];
    char16_t szLimit[12];
    char16_t szResult[16];
    int32_t iLimitKind;    // passed through for the line title
    char16_t szName[32];
};

// Texts of one CAN on-board test.
struct tagReportCanTestTexts_t {
    char16_t szMid[4];
    char16_t szTid[4];
    char16_t szValue[32];
    char16_t szMin[32];
    char16_t szMax[32];
    char16_t szUnit[12];
    char16_t szResult[16];
    char16_t szTidName[32];
    char16_t szMidName[32];
};

// Number of values a mode-01 PID carries.
int ReportPidValueCount(int pid);

// Text and unit name of one value of a PID from the value table, into a
// 40-unit buffer (cleared first). 0, or -1 for a PID without a text rule; a
// sub-index other than 0 and 1 of a two-value PID leaves the buffer empty and
// answers 0; so does a value the car left out of its answer (the second trim
// of a one-byte answer). A PID the car did not answer at all reads as the
// "NoAnswer" text without a unit (every PID, every sub-index); a freeze-frame
// code of 0 as the "NoFreezeFrame" text. -4 for a null table or buffer.
int ReportPidValueText(CConfigCtrl* config, const tagVSDAValues_t* values, int pid, int sub, char16_t* out);

// 0 when the table holds no value for sub-index sub of pid although the PID
// was read: the car did not answer it, or left the value out of its answer or
// marked it as unused (the second trim of PIDs 0x06-0x09, the trim of PIDs
// 0x14-0x1B; a NaN). Else 1.
int ReportPidHasValue(const tagVSDAValues_t* values, int pid, int sub);
// 0 when the table marks pid as read but not answered by the car (NO DATA, or
// too few bytes); 1 otherwise.
int ReportPidAnswered(const tagVSDAValues_t* values, int pid);

// Run time of PID 0x1F as hours and minutes, or minutes and seconds, with the
// unit names; at most 31 characters into a 32-unit buffer.
int ReportRunTimeText(CConfigCtrl* config, int seconds, char16_t* out);

// System of a trouble code: 0 P, 1 B, 2 C, 3 U.
int ReportTroubleCodeSysIndex(uint16_t code);

// Title of an O2 sensor (number 1 to 8) in the layout of PID 0x13 (flag 1) or
// PID 0x1D (flag 0), into a 64-unit buffer (cleared first). 0; -4 for a sensor
// number outside 1 to 8 or a null buffer; -1 without texts.
int ReportO2SensorTitle(CConfigCtrl* config, int fourPerBank, int sensorNo, char16_t* out);

// The texts of one O2 sensor monitor test. 0; -4 for a null record.
int ReportO2TestTexts(CConfigCtrl* config, int tid, float min, float max, float value,
                      tagReportO2TestTexts_t* out);

// 0 for a legacy test that reported neither value nor limit: it has not run.
int ReportLegacyTestRan(const tagReportLegacyTest_t* test);
// Whether a legacy test passes its limit (unsigned comparison).
int ReportLegacyTestPassed(const tagReportLegacyTest_t* test);
// The texts of one legacy on-board test. 0; -4 for a null record.
int ReportLegacyTestTexts(CConfigCtrl* config, const tagReportLegacyTest_t* test,
                          tagReportLegacyTestTexts_t* out);

// Scaling of a CAN unit and scaling id: physical = raw x scale + offset; the
// raw value is signed for ids above 0x80. unitType 0 means no unit name;
// decimals -1 means the scaled numbers are not shown; otherwise there are
// at least as many as make one raw step a visible change (0.122 mV: 4).
struct tagReportCanScaling_t {
    double dScale;
    double dOffset;
    int32_t iUnitType;
    int32_t iDecimals;
};
void ReportCanScaling(int uasId, tagReportCanScaling_t* out);
// The scaled value of one raw 16-bit field.
double ReportCanScaledValue(int uasId, uint16_t raw);
// 0 for a CAN test whose value, minimum and maximum are all 0: it has not run.
int ReportCanTestRan(const tagReportCanTest_t* test);
// Whether a CAN test lies within its minimum and maximum (scaled).
int ReportCanTestPassed(const tagReportCanTest_t* test);
// The texts of one CAN on-board test. 0; -4 for a null record.
int ReportCanTestTexts(CConfigCtrl* config, const tagReportCanTest_t* test, tagReportCanTestTexts_t* out);

} // namespace Obd2Core
