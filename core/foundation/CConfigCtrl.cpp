/*
 * Loads the configuration into memory and serves numbers and display texts from it. Init reads the
 * main INI file through a temporary reader, copies its numbers into members, and keeps a second
 * reader open on the language file. Numeric getters return the stored members, while text getters
 * build a key and look it up in that open reader under the mutex. The open reader also marks the
 * object as initialised, so Uninit has to run before another Init.
 */
#include "core/foundation/CConfigCtrl.h"

#include <cstdio>
#include <cstring>

#include "core/foundation/CToolBox.h"
#include "core/foundation/ConfigTextLookup.h"

namespace Obd2Core {

namespace {

// The index is the unit type, so type 6 looks up "Speed_kmH". Slot 0 is null because types start
// at 1, and GetUnitName rejects 0 before indexing. The strings are look-up keys, so their spelling
// has to agree with the string file, and a new entry needs kUnitTypeCount raised with it.
const char* const kUnitKeys[CConfigCtrl::kUnitTypeCount + 1] = {
    nullptr,
    "Percent",           "Temperature",      "Pressure_KPa",        "Pressure_Pa",       "RPM",
    "Speed_kmH",         "AirFlowRate_GS",   "Voltage_V",           "Time_Second",       "Time_Min",
    "Time_Hour",         "Time_Month",       "Time_Year",           "Distance_Km",       "Distance_m",
    "Count",             "Current_MA",       "Current_A",           "Angle",             "Spend",
    "Resistance_Ohm",    "Resistance_mOhm",  "Resistance_kOhm",     "Lambda",            "AriFuelRatio",
    "Frequency_Hz",      "Frequency_KHz",    "Frequency_MHz",       "VoltagePerTime_VMS", "WeightPerTime_GS",
    "PressurePerTime_kPaS", "PressurePerTime_PaS", "WeightPerTime_kgh", "Switches",      "MassPerCylinder_GCy1",
    "WeightPerStroke",   "Litre",            "Inch",                "StaticGas",         "DynamcGas",
    "AccSpeed_MS2",
};

// folder + name into a zeroed 512-byte buffer; left empty when it does not fit.
void JoinPath(char* out, const char* folder, const char* name)
{
    // The clearing covers SYS_MAX_PATH bytes, so out must be at least that large. No separator is
    // inserted between the parts, so folder has to end with its own.
    std::memset(out, 0, SYS_MAX_PATH);
    SysStrCpy(out, SYS_MAX_PATH, folder);
    // Equality is refused too, because the terminator needs a byte: with 512 bytes, 500 and 11
    // characters fit, but 500 and 12 do not.
    if (SysStrLen(out) + SysStrLen(name) >= SYS_MAX_PATH) {
        std::memset(out, 0, SYS_MAX_PATH);
        return;
    }
    SysStrCat(out, SYS_MAX_PATH, name);
}

} // namespace

// The mutex is created here rather than in Init, so it exists before the first lock and lasts
// through repeated Init and Uninit rounds.
CConfigCtrl::CConfigCtrl()
    : m_pStringFile(nullptr),
      m_hMutex(SysCreateMutex()),
      m_pDiagnoseRel(nullptr),
      m_pVIRel(nullptr),
      m_pWarningRel(nullptr),
      m_pFuelRel(nullptr),
      m_pDriveRecordRel(nullptr),
      m_nSpans{},
      m_szTCTablePath{},
      m_nRecordBeginTime(0),
      m_nWarnLowBat(0),
      m_nWarnLowBatCon(0),
      m_nWarnHasTC(0),
      m_nWarnHasTCCon(0),
      m_nWarnCoTemp(0),
      m_nWarnCoTempCon(0)
{
}

CConfigCtrl::~CConfigCtrl()
{
    // Uninit locks the mutex and lets it go on return, so the mutex can only be closed afterwards.
    // Called from a destructor, this runs the version of this class, not an override in a derived
    // one.
    Uninit();
    SysCloseMutex(m_hMutex);
    m_hMutex = nullptr;
}

int CConfigCtrl::Init(CToolBox* toolBox)
{
    CSysAutoLock lock(m_hMutex);
    if (m_pStringFile != nullptr) {
        return -1; // once per Uninit
    }
    if (toolBox == nullptr) {
        return -4;
    }
    // Clearing comes after the two checks above, so a refused call leaves the loaded spans and
    // path as they were.
    std::memset(m_nSpans, 0, sizeof(m_nSpans));
    std::memset(m_szTCTablePath, 0, sizeof(m_szTCTablePath));
    char folder[SYS_MAX_PATH] = {};
    SysPathGetDir(toolBox->GetConfigFilePath(), folder);

    CSysIniReader* config = nullptr;
    SysIniCreate(&config);
    if (config == nullptr) {
        return -1;
    }
    if (SysIniLoad(config, toolBox->GetConfigFilePath()) != 1) {
        SysIniRelease(config);
        return -1;
    }

    for (int pid = 0; pid < kSpanCount; ++pid) {
        // The key holds the PID as two upper-case hex digits: 10 gives "Pid_0x0A" and the last
        // one, 78, gives "Pid_0x4E".
        char key[64] = {};
        std::snprintf(key, sizeof(key), "Pid_0x%02X", pid);
        // Declared inside the loop so that a missing key gives a span of 0 instead of repeating
        // the span of the PID before it.
        long value = 0;
        SysIniGetInt(config, "SampleTCSpan", key, &value);
        m_nSpans[pid] = static_cast<int>(value);
    }

    // Stays -1 for a language other than 0. The self-run settings below are read even then, so
    // they are available although Init reports failure.
    int result = -1;
    char stringPath[SYS_MAX_PATH] = {};
    if (toolBox->GetLanguage() == 0) {
        char name[SYS_MAX_FILENAME] = {};
        // The trouble-code table is optional here: without a name its path stays empty and the
        // result is not affected.
        if (SysIniGetString(config, "LanguageFile", "tctable_CN", name, sizeof(name)) == 1 && name[0] != 0) {
            JoinPath(m_szTCTablePath, folder, name);
        }
        // The buffer is reused, so the table's file name must be removed before it could pass for
        // the name of the string file.
        std::memset(name, 0, sizeof(name));
        SysIniGetString(config, "LanguageFile", "String_CN", name, sizeof(name));
        if (name[0] != 0) {
            JoinPath(stringPath, folder, name);
        }
        // This only records that the language is supported. A missing or overlong string file path
        // is still empty at this point and turns the result back to -1 below.
        result = 0;
    }

    // One value for all seven keys, cleared once: a missing key repeats the
    // value read for the key before it.
    long value = 0;
    SysIniGetInt(config, "DeviceSelfRun", "RecordBeginTime", &value);
    m_nRecordBeginTime = static_cast<int>(value);
    SysIniGetInt(config, "DeviceSelfRun", "WarnLowBat", &value);
    m_nWarnLowBat = static_cast<int>(value);
    SysIniGetInt(config, "DeviceSelfRun", "WarnLowBatCon", &value);
    m_nWarnLowBatCon = static_cast<int>(value);
    SysIniGetInt(config, "DeviceSelfRun", "WarnHasTC", &value);
    m_nWarnHasTC = static_cast<int>(value);
    SysIniGetInt(config, "DeviceSelfRun", "WarnHasTCCon", &value);
    m_nWarnHasTCCon = static_cast<int>(value);
    SysIniGetInt(config, "DeviceSelfRun", "WarnCoTemp", &value);
    m_nWarnCoTemp = static_cast<int>(value);
    SysIniGetInt(config, "DeviceSelfRun", "WarnCoTempCon", &value);
    m_nWarnCoTempCon = static_cast<int>(value);

    if (result == 0) {
        SysIniCreate(&m_pStringFile);
        // The empty path is tested before loading, and the sections are created only once the load
        // has succeeded, so their pointers stay null on failure.
        if (m_pStringFile != nullptr && stringPath[0] != 0 && SysIniLoad(m_pStringFile, stringPath) == 1) {
            m_pDiagnoseRel = new CDiagnoseRel(m_pStringFile, m_hMutex);
            m_pVIRel = new CVIRel(m_pStringFile, m_hMutex);
            m_pWarningRel = new CWarningRel(m_pStringFile, m_hMutex);
            m_pFuelRel = new CFuelRel(m_pStringFile, m_hMutex);
            m_pDriveRecordRel = new CDriveRecordRel(m_pStringFile, m_hMutex);
        } else {
            // The empty reader stays: texts come back empty and a second Init
            // is refused until Uninit.
            result = -1;
        }
    }
    // The numbers and paths have been copied out, so this reader can go. The string reader stays
    // open because texts are looked up on demand.
    SysIniRelease(config);
    return result;
}

int CConfigCtrl::Uninit()
{
    CSysAutoLock lock(m_hMutex);
    // The sections were handed the string reader and the mutex, so they are deleted before that
    // reader is released. Each pointer is set to null, which makes a repeated call, such as the
    // destructor's after an explicit Uninit, find nothing left to free.
    delete m_pDiagnoseRel;
    m_pDiagnoseRel = nullptr;
    delete m_pVIRel;
    m_pVIRel = nullptr;
    delete m_pWarningRel;
    m_pWarningRel = nullptr;
    delete m_pFuelRel;
    m_pFuelRel = nullptr;
    delete m_pDriveRecordRel;
    m_pDriveRecordRel = nullptr;
    if (m_pStringFile != nullptr) {
        SysIniRelease(m_pStringFile);
        // The null pointer is what allows a new Init and makes the text getters return -1 in the
        // meantime.
        m_pStringFile = nullptr;
    }
    std::memset(m_nSpans, 0, sizeof(m_nSpans));
    std::memset(m_szTCTablePath, 0, sizeof(m_szTCTablePath));
    return 0;
}

int CConfigCtrl::GetSampleTCSpan(int pid) const
{
    // The check keeps the index within the array: 78 is the last valid PID, and 79 already gives
    // 0. No lock is taken here, unlike in the text getters.
    if (pid < 0 || pid >= kSpanCount) {
        return 0;
    }
    return m_nSpans[pid];
}

// Either pointer may be null when the caller wants just one of the two numbers; the same holds for
// the next two getters.
void CConfigCtrl::GetWarnLowBat(int* value, int* condition) const
{
    if (value != nullptr) {
        *value = m_nWarnLowBat;
    }
    if (condition != nullptr) {
        *condition = m_nWarnLowBatCon;
    }
}

void CConfigCtrl::GetWarnHasTC(int* value, int* condition) const
{
    if (value != nullptr) {
        *value = m_nWarnHasTC;
    }
    if (condition != nullptr) {
        *condition = m_nWarnHasTCCon;
    }
}

void CConfigCtrl::GetWarnCoTemp(int* value, int* condition) const
{
    if (value != nullptr) {
        *value = m_nWarnCoTemp;
    }
    if (condition != nullptr) {
        *condition = m_nWarnCoTempCon;
    }
}

int CConfigCtrl::GetUnitName(int type, char16_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    // This exit comes before any write to the buffer, so out keeps its old content, whereas a bad
    // type clears it.
    if (m_pStringFile == nullptr) {
        return -1;
    }
    if (type < 1 || type > kUnitTypeCount) {
        // The whole text buffer is cleared, not just the 16 units a name may use, so a caller must
        // supply the full kConfigTextUnits even for unit names.
        SysMemSet(out, 0, kConfigTextUnits * sizeof(char16_t));
        return -1;
    }
    ConfigLookupText(m_pStringFile, m_hMutex, "UnitRel", out, 16, "%s", kUnitKeys[type]);
    return 0;
}

// Common path of the numbered texts: format turns n into a key, so "AIS_%d" with 2 looks up
// "AIS_2" in the given section. On -4 or -1 nothing is written to out, so callers check the result
// before using the text.
int CConfigCtrl::ValueText(const char* section, const char* format, int n, char16_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    // Held from the null check to the end of the look-up, so that Uninit on another thread cannot
    // release the reader in between.
    CSysAutoLock lock(m_hMutex);
    if (m_pStringFile == nullptr) {
        return -1;
    }
    char key[64] = {};
    std::snprintf(key, sizeof(key), format, n);
    ConfigLookupText(m_pStringFile, m_hMutex, section, out, kConfigTextUnits, "%s", key);
    return 0;
}

int CConfigCtrl::IsNamedOBDSUP(int n)
{
    // PID 1C values 1-13, 17-21, 23-26 and 28-33 name a standard; 14-16, 22,
    // 27 and 34-250 are reserved, 251-255 not available, 0 nothing at all.
    const int a = n + 1;
    // The ranges apply to the shifted value: n = 0 becomes 1 and is named, n = 13 becomes 14 and
    // is reserved, and the mark 0xFF becomes 256, beyond every range.
    return (a >= 1 && a <= 13) || (a >= 17 && a <= 21) || (a >= 23 && a <= 26) || (a >= 28 && a <= 33) ? 1 : 0;
}

int CConfigCtrl::GetFuelSysStatusText(int n, char16_t* out)
{
    // A code outside the range still returns 0 when the string file is open, because the fallback
    // look-up reports its own success; the result does not tell the two cases apart.
    return n >= 0 && n <= 5 ? ValueText("ValueRel", "FuelSysStatus_%d", n, out) : GetUnknownText(out);
}

int CConfigCtrl::GetCSASText(int n, char16_t* out)
{
    return n >= 0 && n <= 3 ? ValueText("ValueRel", "CSAS_%d", n, out) : GetUnknownText(out);
}

int CConfigCtrl::GetOBDSUPText(int n, char16_t* out)
{
    return IsNamedOBDSUP(n) != 0 ? ValueText("ValueRel", "OBDSUP_%d", n, out) : GetUnknownText(out);
}
// This getter and those after it, down to GetTestRetText, check no range: a number without a key
// in the string file gives an empty text, not the "Unknown" one.
int CConfigCtrl::GetAISText(int n, char16_t* out) { return ValueText("ValueRel", "AIS_%d", n, out); }
int CConfigCtrl::GetMilText(int n, char16_t* out) { return ValueText("ValueRel", "Mil_%d", n, out); }
int CConfigCtrl::GetSupportText(int n, char16_t* out) { return ValueText("ValueRel", "Support_%d", n, out); }
int CConfigCtrl::GetFinishText(int n, char16_t* out) { return ValueText("ValueRel", "Finish_%d", n, out); }
int CConfigCtrl::GetEnableText(int n, char16_t* out) { return ValueText("ValueRel", "Enable_%d", n, out); }
int CConfigCtrl::GetExistText(int n, char16_t* out) { return ValueText("ValueRel", "Exist_%d", n, out); }
int CConfigCtrl::GetPosText(int n, char16_t* out) { return ValueText("ValueRel", "Pos_%d", n, out); }
int CConfigCtrl::GetTestRetText(int n, char16_t* out) { return ValueText("ValueRel", "TestRet_%d", n, out); }

// Follows the same checks, locking and return codes as ValueText, but the key is used as it stands
// and the section is fixed.
int CConfigCtrl::NamedValueText(const char* key, char16_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    if (m_pStringFile == nullptr) {
        return -1;
    }
    ConfigLookupText(m_pStringFile, m_hMutex, "ValueRel", out, kConfigTextUnits, "%s", key);
    return 0;
}

int CConfigCtrl::GetUnknownText(char16_t* out) { return NamedValueText("Unknown", out); }
int CConfigCtrl::GetNoAnswerText(char16_t* out) { return NamedValueText("NoAnswer", out); }
int CConfigCtrl::GetNoFreezeFrameText(char16_t* out) { return NamedValueText("NoFreezeFrame", out); }
int CConfigCtrl::GetNotRunText(char16_t* out) { return NamedValueText("NotRun", out); }

// Reads its own section instead of "ValueRel", with no fallback for a status that has no key.
int CConfigCtrl::GetVehicleStatusText(int n, char16_t* out) { return ValueText("VehicleStatus", "Status_%d", n, out); }

} // namespace Obd2Core
