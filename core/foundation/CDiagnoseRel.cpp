/*
 * Fetches the texts of the diagnosis screens by building a key and looking it up in one of two
 * groups of the string file. Mode and ModeN search the mode group and Trace the trace group; all
 * three turn any non-negative lookup result into 0, so a missing key is no error. GetTIDTitle and
 * GetMIDTitle call the lookup themselves because they do report a missing key. Every lookup is
 * given the shared mutex.
 */
#include "core/foundation/CDiagnoseRel.h"

#include "core/foundation/ConfigTextLookup.h"

namespace Obd2Core {

namespace {

const char kMode[] = "DiagnoseModeRel";
const char kTrace[] = "DiagnoseTraceRel";

// Both ends of a range belong to it; count must match the number of rows.
bool InRanges(int n, const int (*ranges)[2], int count)
{
    for (int i = 0; i < count; ++i) {
        if (n >= ranges[i][0] && n <= ranges[i][1]) {
            return true;
        }
    }
    return false;
}

} // namespace

int CDiagnoseRel::Mode(char16_t* out, const char* key)
{
    int r = ConfigLookupText(m_pStringFile, m_hMutex, kMode, out, kConfigTextUnits, "%s", key);
    // The key goes in as an argument of "%s", so a percent sign in it would not be read as a
    // format.
    return r < 0 ? r : 0;
}

// format must hold exactly one int conversion. The longest key built this way has 41 characters,
// well within the 64-byte buffer.
int CDiagnoseRel::ModeN(char16_t* out, const char* format, int n)
{
    char key[64] = {};
    std::snprintf(key, sizeof(key), format, n);
    return Mode(out, key);
}

// Does the work of ModeN and Mode in one step, but for the trace group.
int CDiagnoseRel::Trace(char16_t* out, const char* format, int n)
{
    char key[64] = {};
    std::snprintf(key, sizeof(key), format, n);
    int r = ConfigLookupText(m_pStringFile, m_hMutex, kTrace, out, kConfigTextUnits, "%s", key);
    return r < 0 ? r : 0;
}

int CDiagnoseRel::GetModeTitle(int n, char16_t* out) { return ModeN(out, "Title_%d", n); }
int CDiagnoseRel::GetModeItemSubTitle(int n, char16_t* out) { return ModeN(out, "Item1_SubTitle_%d", n); }

int CDiagnoseRel::GetModeItemSubTitleLine(int n, char16_t* out, int first)
{
    // Each range covers eight numbers. With first set, 1044 reads "Item1_SubTitle_L1_1044", while
    // 1052 lies in a gap and reads "Item1_SubTitle_1052".
    static const int kRanges[3][2] = {{1044, 1051}, {1059, 1066}, {1075, 1082}};
    if (InRanges(n, kRanges, 3)) {
        return ModeN(out, first != 0 ? "Item1_SubTitle_L1_%d" : "Item1_SubTitle_L2_%d", n);
    }
    return ModeN(out, "Item1_SubTitle_%d", n);
}

int CDiagnoseRel::GetLeafTitleFSS(int n, char16_t* out) { return ModeN(out, "Item1_LeafTitle_FSS%d", n); }
int CDiagnoseRel::GetLeafTitleSFTB(int n, char16_t* out) { return ModeN(out, "Item1_LeafTitle_SFTB%d", n); }
int CDiagnoseRel::GetLeafTitleLFTB(int n, char16_t* out) { return ModeN(out, "Item1_LeafTitle_LFTB%d", n); }
int CDiagnoseRel::GetLeafTitleV(char16_t* out) { return Mode(out, "Item1_LeafTitle_V"); }
int CDiagnoseRel::GetLeafTitleC(char16_t* out) { return Mode(out, "Item1_LeafTitle_C"); }
int CDiagnoseRel::GetLeafTitleSTFT(char16_t* out) { return Mode(out, "Item1_LeafTitle_STFT"); }
int CDiagnoseRel::GetLeafTitleER(char16_t* out) { return Mode(out, "Item1_LeafTitle_ER"); }

int CDiagnoseRel::GetLeafTitleMonitorStat(int n, char16_t* out)
{
    return ModeN(out, "Item1_LeafTitle_MonitorStat_%d", n);
}

int CDiagnoseRel::GetLeafTitleMonitorStatCI(int n, char16_t* out)
{
    return ModeN(out, "Item1_LeafTitle_MonitorStatCI_%d", n);
}

// The keys run two ahead of n: 1 reads "Item1_LeafTitle_Pos_3".
int CDiagnoseRel::GetLeafTitlePos(int n, char16_t* out) { return ModeN(out, "Item1_LeafTitle_Pos_%d", n + 2); }

int CDiagnoseRel::GetLeafTitleESIncline(int n, char16_t* out)
{
    return ModeN(out, "Item1_LeafTitle_ES_Incline_%d", n);
}

// For n = 6, four per bank gives bank 2, sensor 2 and "L1_B2S2"; two per bank gives bank 3, sensor
// 2 and "L2_B3S2". n is not checked: 0 would ask for "L1_B1S0".
int CDiagnoseRel::GetO2SensorTitle(int n, int fourPerBank, char16_t* out)
{
    int m = n - 1;
    int bank;
    int sensor;
    const char* format;
    if (fourPerBank != 0) {
        bank = m / 4 + 1;
        sensor = m % 4 + 1;
        format = "L1_B%dS%d";
    } else {
        bank = m / 2 + 1;
        sensor = m % 2 + 1;
        // Tests n, not the zero-based m: 4 is still "L1_B2S2" and 5 becomes "L2_B3S1".
        format = n <= 4 ? "L1_B%dS%d" : "L2_B%dS%d";
    }
    char key[64] = {};
    std::snprintf(key, sizeof(key), format, bank, sensor);
    return Mode(out, key);
}

int CDiagnoseRel::GetTIDTitle(int n, char16_t* out)
{
    int r = ConfigLookupText(m_pStringFile, m_hMutex, kMode, out, kConfigTextUnits, "TIDTitle_%d", n);
    // Only a result of 1 counts as found. Negative results pass through unchanged and anything
    // else becomes -1, so a caller can fall back when there is no title.
    return r == 1 ? 0 : (r < 0 ? r : -1);
}

int CDiagnoseRel::GetMIDTitle(int n, char16_t* out)
{
    int r = ConfigLookupText(m_pStringFile, m_hMutex, kMode, out, kConfigTextUnits, "MIDTitle_%d", n);
    // Same mapping as in GetTIDTitle; going through ModeN would hide a missing title behind 0.
    return r == 1 ? 0 : (r < 0 ? r : -1);
}

int CDiagnoseRel::GetVinTitle(char16_t* out) { return Mode(out, "Item7_Vin"); }
int CDiagnoseRel::GetCALIDTitle(char16_t* out) { return Mode(out, "Item7_CALID"); }
int CDiagnoseRel::GetCVNTitle(char16_t* out) { return Mode(out, "Item7_CVN"); }
int CDiagnoseRel::GetTCKindTitle(int n, char16_t* out) { return ModeN(out, "TC_KIND_TITLE_%d", n); }
// Uses the same key as GetModeTitle but in the trace group, so one number can have a different
// text in each.
int CDiagnoseRel::GetTraceTitle(int n, char16_t* out) { return Trace(out, "Title_%d", n); }

int CDiagnoseRel::GetTraceTitleLine(int n, char16_t* out, int first)
{
    // These ranges are not those of GetModeItemSubTitleLine and cover sixteen numbers each. With
    // first zero, 1080 reads "Title_L2_1080", while 1074 lies in a gap and reads "Title_1074".
    static const int kRanges[3][2] = {{1058, 1073}, {1080, 1095}, {1104, 1119}};
    if (InRanges(n, kRanges, 3)) {
        return Trace(out, first != 0 ? "Title_L1_%d" : "Title_L2_%d", n);
    }
    return Trace(out, "Title_%d", n);
}

int CDiagnoseRel::GetCurValueTitle(char16_t* out) { return Mode(out, "Title_Cur_Value"); }
int CDiagnoseRel::GetMinValueTitle(char16_t* out) { return Mode(out, "Title_Min_Value"); }
int CDiagnoseRel::GetMaxValueTitle(char16_t* out) { return Mode(out, "Title_Max_Value"); }
int CDiagnoseRel::GetRetValueTitle(char16_t* out) { return Mode(out, "Title_Ret_Value"); }
int CDiagnoseRel::GetTestValueTitle(char16_t* out) { return Mode(out, "Title_Test_Value"); }
// A fixed heading that gives 0 even when its key is missing, unlike the numbered GetTIDTitle.
int CDiagnoseRel::GetTIDColumnTitle(char16_t* out) { return Mode(out, "Title_TID"); }
int CDiagnoseRel::GetCIDColumnTitle(char16_t* out) { return Mode(out, "Title_CID"); }
int CDiagnoseRel::GetMIDColumnTitle(char16_t* out) { return Mode(out, "Title_MID"); }
int CDiagnoseRel::GetTCTitle(int n, char16_t* out) { return ModeN(out, "Title_TC_%d", n); }
int CDiagnoseRel::GetTCRetOKText(char16_t* out) { return Mode(out, "TC_RET_OK"); }
int CDiagnoseRel::GetTCNoFindText(char16_t* out) { return Mode(out, "TC_No_Find_Text"); }
int CDiagnoseRel::GetTCDescSubTitle(char16_t* out) { return Mode(out, "SubTitle_TC_Desc"); }
int CDiagnoseRel::GetTCPhenomenaSubTitle(char16_t* out) { return Mode(out, "SubTitle_TC_Phenomena"); }
int CDiagnoseRel::GetTCReasonSubTitle(char16_t* out) { return Mode(out, "SubTitle_TC_Reason"); }
int CDiagnoseRel::GetTCResolSubTitle(char16_t* out) { return Mode(out, "SubTitle_TC_Resol"); }

} // namespace Obd2Core
