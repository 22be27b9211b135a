#pragma once
// Texts of the diagnosis screens: the mode unit's titles, sub-titles and leaf
// titles from "DiagnoseModeRel", the trace unit's titles from
// "DiagnoseTraceRel". Owned by the configuration controller, which shares its
// mutex with it. Every getter clears the caller's 128-unit buffer first and
// answers 0 (an empty text when the key is missing) unless said otherwise.

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CDiagnoseRel {
public:
    CDiagnoseRel(CSysIniReader* stringFile, sysHandle mutex) : m_pStringFile(stringFile), m_hMutex(mutex) {}
    ~CDiagnoseRel() = default;
    CDiagnoseRel(const CDiagnoseRel&) = delete;
    CDiagnoseRel& operator=(const CDiagnoseRel&) = delete;

    int GetModeTitle(int n, char16_t* out);              // "Title_%d"
    int GetModeItemSubTitle(int n, char16_t* out);       // "Item1_SubTitle_%d"
    // Two-value PIDs (n 1044-1051, 1059-1066, 1075-1082): "Item1_SubTitle_L1_%d"
    // when first is non-zero, else "..._L2_%d"; any other n "Item1_SubTitle_%d".
    int GetModeItemSubTitleLine(int n, char16_t* out, int first);
    int GetLeafTitleFSS(int n, char16_t* out);           // "Item1_LeafTitle_FSS%d"
    int GetLeafTitleSFTB(int n, char16_t* out);          // "Item1_LeafTitle_SFTB%d"
    int GetLeafTitleLFTB(int n, char16_t* out);          // "Item1_LeafTitle_LFTB%d"
    int GetLeafTitleV(char16_t* out);                    // "Item1_LeafTitle_V"
    int GetLeafTitleC(char16_t* out);                    // "Item1_LeafTitle_C"
    int GetLeafTitleSTFT(char16_t* out);                 // "Item1_LeafTitle_STFT"
    int GetLeafTitleER(char16_t* out);                   // "Item1_LeafTitle_ER"
    int GetLeafTitleMonitorStat(int n, char16_t* out);   // "Item1_LeafTitle_MonitorStat_%d"
    // State n 5-12 of a compression-ignition engine: "Item1_LeafTitle_MonitorStatCI_%d".
    int GetLeafTitleMonitorStatCI(int n, char16_t* out);
    int GetLeafTitlePos(int n, char16_t* out);           // "Item1_LeafTitle_Pos_%d" with n + 2
    int GetLeafTitleESIncline(int n, char16_t* out);     // "Item1_LeafTitle_ES_Incline_%d"
    // Oxygen-sensor location n (from 1): with fourPerBank "L1_B%dS%d" of bank
    // (n-1)/4+1, sensor (n-1)%4+1; else bank (n-1)/2+1, sensor (n-1)%2+1 with
    // "L1_..." for n up to 4 and "L2_..." above.
    int GetO2SensorTitle(int n, int fourPerBank, char16_t* out);
    int GetTIDTitle(int n, char16_t* out);               // "TIDTitle_%d"; -1 when missing
    int GetMIDTitle(int n, char16_t* out);               // "MIDTitle_%d"; -1 when missing
    int GetVinTitle(char16_t* out);                      // "Item7_Vin"
    int GetCALIDTitle(char16_t* out);                    // "Item7_CALID"
    int GetCVNTitle(char16_t* out);                      // "Item7_CVN"
    int GetTCKindTitle(int n, char16_t* out);            // "TC_KIND_TITLE_%d"
    int GetTraceTitle(int n, char16_t* out);             // "Title_%d" of "DiagnoseTraceRel"
    // In "DiagnoseTraceRel": n 1058-1073, 1080-1095, 1104-1119: "Title_L1_%d"
    // when first is non-zero, else "Title_L2_%d"; any other n "Title_%d".
    int GetTraceTitleLine(int n, char16_t* out, int first);
    int GetCurValueTitle(char16_t* out);                 // "Title_Cur_Value"
    int GetMinValueTitle(char16_t* out);                 // "Title_Min_Value"
    int GetMaxValueTitle(char16_t* out);                 // "Title_Max_Value"
    int GetRetValueTitle(char16_t* out);                 // "Title_Ret_Value"
    int GetTestValueTitle(char16_t* out);                // "Title_Test_Value"
    int GetTIDColumnTitle(char16_t* out);                // "Title_TID"
    int GetCIDColumnTitle(char16_t* out);                // "Title_CID"
    int GetMIDColumnTitle(char16_t* out);                // "Title_MID"
    int GetTCTitle(int n, char16_t* out);                // "Title_TC_%d"
    int GetTCRetOKText(char16_t* out);                   // "TC_RET_OK"
    int GetTCNoFindText(char16_t* out);                  // "TC_No_Find_Text"
    int GetTCDescSubTitle(char16_t* out);                // "SubTitle_TC_Desc"
    int GetTCPhenomenaSubTitle(char16_t* out);           // "SubTitle_TC_Phenomena"
    int GetTCReasonSubTitle(char16_t* out);              // "SubTitle_TC_Reason"
    int GetTCResolSubTitle(char16_t* out);               // "SubTitle_TC_Resol"

private:
    int Mode(char16_t* out, const char* key);
    int ModeN(char16_t* out, const char* format, int n);
    int Trace(char16_t* out, const char* format, int n);

    CSysIniReader* m_pStringFile;
    sysHandle m_hMutex;
};

} // namespace Obd2Core
