#pragma once
// The core's configuration controller. Init reads the INI configuration file
// once (per-PID sampling spans, the names of the language files, the adapter's
// self-run settings) and opens the language string file; the getters answer
// unit names, value texts and vehicle status texts from it, and the five text
// sections answer the texts of the meter, warning, fuel, drive-record and
// diagnosis screens. One recursive mutex, shared with the sections, serialises
// every text look-up (vehicle threads and the online logic's thread read them).
//
// Text getters take a caller buffer of 128 UTF-16 units, clear it, and copy at
// most 127 characters (unit names: 15). A missing key gives an empty text.

#include <cstdint>

#include "core/foundation/CDiagnoseRel.h"
#include "core/foundation/CDriveRecordRel.h"
#include "core/foundation/CFuelRel.h"
#include "core/foundation/CVIRel.h"
#include "core/foundation/CWarningRel.h"
#include "core/foundation/ICtrlProtocol.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CToolBox;

class CConfigCtrl : public ICtrlProtocol {
public:
    static constexpr int kSpanCount = 79; // mode-01 PIDs 0x00-0x4E
    static constexpr int kUnitTypeCount = 41;

    CConfigCtrl();
    virtual ~CConfigCtrl();
    CConfigCtrl(const CConfigCtrl&) = delete;
    CConfigCtrl& operator=(const CConfigCtrl&) = delete;

    // ICtrlProtocol. Init: 0, or -1 (configuration unreadable, a language
    // other than 0, string file unreadable, or already initialised); -4 for a
    // null tool box. Uninit: 0.
    int Init(CToolBox* toolBox) override;
    int Uninit() override;
    int ForceSaveStaticInfo() override { return 0; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int ForceSaveToFileSys() override { return 0; }

    // Full path of the trouble-code text table; empty before Init.
    const char* GetTCTablePath() const { return m_szTCTablePath; }
    // Sampling span of a PID 0-78 from "SampleTCSpan"; 0 for any other PID.
    int GetSampleTCSpan(int pid) const;
    int GetRecordBeginTime() const { return m_nRecordBeginTime; }
    void GetWarnLowBat(int* value, int* condition) const;
    void GetWarnHasTC(int* value, int* condition) const;
    void GetWarnCoTemp(int* value, int* condition) const;

    // Unit types 1-41 ("UnitRel"): 0, or -1 for another type or when no string
    // file is open (the buffer is cleared for a bad type).
    int GetUnitName(int type, char16_t* out);
    // "ValueRel" texts: 0, or -1 when no string file is open. The three status
    // enumerations of the car read a code that names no state (the reader's
    // unknown mark 0xFF, a reserved OBD standard) as the "Unknown" text.
    int GetFuelSysStatusText(int n, char16_t* out); // "FuelSysStatus_%d", 0-5
    int GetCSASText(int n, char16_t* out);          // "CSAS_%d", 0-3
    int GetOBDSUPText(int n, char16_t* out);        // "OBDSUP_%d" of the standards named
    // 1 when OBD standard code n (PID 1C's A - 1) names a standard.
    static int IsNamedOBDSUP(int n);
    int GetAISText(int n, char16_t* out);           // "AIS_%d"
    int GetMilText(int n, char16_t* out);           // "Mil_%d"
    int GetSupportText(int n, char16_t* out);       // "Support_%d"
    int GetFinishText(int n, char16_t* out);        // "Finish_%d"
    // Whether a monitor runs this drive cycle (PID 0x41): "Enable_%d".
    int GetEnableText(int n, char16_t* out);
    int GetExistText(int n, char16_t* out);         // "Exist_%d"
    int GetPosText(int n, char16_t* out);           // "Pos_%d"
    int GetTestRetText(int n, char16_t* out);       // "TestRet_%d"
    int GetUnknownText(char16_t* out);              // "Unknown"
    // What stands in for a value the car did not send (a PID read that met
    // NO DATA or too few bytes): "NoAnswer".
    int GetNoAnswerText(char16_t* out);
    // A freeze-frame trouble code of 0: no freeze frame is stored. "NoFreezeFrame".
    int GetNoFreezeFrameText(char16_t* out);
    // An on-board test (mode 06) that reports neither value nor limits has not run: "NotRun".
    int GetNotRunText(char16_t* out);
    // "Status_%d" of "VehicleStatus".
    int GetVehicleStatusText(int n, char16_t* out);

    // The text sections; null unless Init opened the string file.
    CDiagnoseRel* GetDiagnoseRel() const { return m_pDiagnoseRel; }
    CVIRel* GetVIRel() const { return m_pVIRel; }
    CWarningRel* GetWarningRel() const { return m_pWarningRel; }
    CFuelRel* GetFuelRel() const { return m_pFuelRel; }
    CDriveRecordRel* GetDriveRecordRel() const { return m_pDriveRecordRel; }

    CSysIniReader* m_pStringFile;
    sysHandle m_hMutex;
    CDiagnoseRel* m_pDiagnoseRel;
    CVIRel* m_pVIRel;
    CWarningRel* m_pWarningRel;
    CFuelRel* m_pFuelRel;
    CDriveRecordRel* m_pDriveRecordRel;

private:
    int ValueText(const char* section, const char* format, int n, char16_t* out);
    // The "ValueRel" text of a fixed key: 0, -1 without a string file, -4 for a null buffer.
    int NamedValueText(const char* key, char16_t* out);

    int m_nSpans[kSpanCount];
    char m_szTCTablePath[SYS_MAX_PATH];
    int m_nRecordBeginTime;
    int m_nWarnLowBat;
    int m_nWarnLowBatCon;
    int m_nWarnHasTC;
    int m_nWarnHasTCCon;
    int m_nWarnCoTemp;
    int m_nWarnCoTempCon;
};

} // namespace Obd2Core
