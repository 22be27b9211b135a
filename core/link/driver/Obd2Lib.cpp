/*
 * Forwards flat function calls to one session object held in g_pSession, which Obd2LibInit creates
 * and Obd2LibRelease destroys. Until Init has run, and again after Release, a forwarder returns a
 * fixed fallback instead of reaching the driver: mostly -1 for operations and 0 for counts and
 * yes/no questions. One-shot commands bypass that pointer and build a session of their own for a
 * single call. The rest works without any session: freeing tour values, deriving the vehicle id
 * and reaching the code-text database under its own mutex.
 */
#include "core/link/driver/Obd2Lib.h"

#include <cstring>

#include "core/link/driver/CObd2Session.h"

namespace {
// Owned here and null whenever there is no session. It is read without a lock, so init, calls and
// release belong on the thread that owns the session.
CObd2Session* g_pSession = nullptr;
}  // namespace

// Expands to two statements and ends in a return, so it must be the last thing in a function body;
// the caller's semicolon closes it. The call text is pasted behind the arrow, and commas in its
// argument list are protected by its own parentheses.
#define OBD2LIB_ON_SESSION(noSession, call)     \
    if (g_pSession == nullptr) return (noSession); \
    return g_pSession->call

int Obd2LibInit(int32_t* abortFlag)
{
    // A repeated call keeps the existing session and only runs its Init again with the new flag.
    if (g_pSession == nullptr) g_pSession = new CObd2Session();
    return g_pSession->Init(abortFlag);
}

int Obd2LibOpen(IOBD2DataChunnel* transport) { OBD2LIB_ON_SESSION(-1, Open(transport)); }

int Obd2LibRelease()
{
    // Deleting null does nothing, so a release without a session, or a second one, still returns
    // 0. Resetting the pointer sends later calls to their fallbacks instead of to a destroyed
    // object.
    delete g_pSession;
    g_pSession = nullptr;
    return 0;
}

// The caller gets a borrowed pointer that dangles after Obd2LibRelease.
CObd2Session* Obd2LibGetSession() { return g_pSession; }

int Obd2LibInitAdapter() { OBD2LIB_ON_SESSION(-1, InitAdapter()); }
int Obd2LibDetectProtocol() { OBD2LIB_ON_SESSION(-1, DetectProtocol()); }
int Obd2LibDeviceSetX28() { OBD2LIB_ON_SESSION(-1, DeviceSetX28()); }
int Obd2LibDeviceGetID(char* out) { OBD2LIB_ON_SESSION(-1, DeviceGetID(out)); }
int Obd2LibDeviceUpdateSoftware(IObd2DevicesoftWareUpdateListener* listener, const char* path)
{
    OBD2LIB_ON_SESSION(-1, DeviceUpdateSoftware(listener, path));
}
int Obd2LibDeviceSetTime(int32_t seconds) { OBD2LIB_ON_SESSION(-1, DeviceSetTime(seconds)); }
int Obd2LibDeviceSetParamX11(int32_t value) { OBD2LIB_ON_SESSION(-1, DeviceSetParamX11(value)); }
int Obd2LibDeviceSetVehicleID(const char* id) { OBD2LIB_ON_SESSION(-1, DeviceSetVehicleID(id)); }
int Obd2LibDeviceSetPidList(const tagObd2DevicePidList_t* list) { OBD2LIB_ON_SESSION(-1, DeviceSetPidList(list)); }
int Obd2LibDeviceSetOptionX05(int32_t index, int32_t flag1, int32_t flag2)
{
    OBD2LIB_ON_SESSION(-1, DeviceSetOptionX05(index, flag1, flag2));
}
int Obd2LibDeviceGetFileStatByVehicleID(const char* id, int32_t* count, tagOBD2DeviceTourRecordIdx_t** records)
{
    OBD2LIB_ON_SESSION(-1, DeviceGetFileStatByVehicleID(id, count, records));
}
// The array handed back through values belongs to the caller and goes to Obd2LibFreeValues with
// its count; a plain delete[] would lose the buffers held by the records.
int Obd2LibDeviceGetFileByVehicleIDAndFileIdx(const char* id, const tagOBD2DeviceTourRecordIdx_t* record,
                                              IObd2DeviceTourFileTransferListener* listener, int32_t* count,
                                              tagObd2DeviceValue_t** values)
{
    OBD2LIB_ON_SESSION(-1, DeviceGetFileByVehicleIDAndFileIdx(id, record, listener, count, values));
}
int Obd2LibDeviceDelFileByVehicleID(const char* id, const char* name)
{
    OBD2LIB_ON_SESSION(-1, DeviceDelFileByVehicleID(id, name));
}
int Obd2LibDeviceSetSwitchX08(int32_t flag) { OBD2LIB_ON_SESSION(-1, DeviceSetSwitchX08(flag)); }

// Without a session the result is -1 and out is not touched, so the caller must check the result
// before reading the list. The same holds for the other readers that fall back to -1.
int Obd2LibReadMode1SupportedPids(tagObd2PidResult_t* out) { OBD2LIB_ON_SESSION(-1, ReadMode1SupportedPids(out)); }
int Obd2LibCountMode1PidEcus(const tagObd2PidResult_t* list, int32_t pid)
{
    // No session counts as no ECU, so a caller can use the result as a loop bound without testing
    // for -1.
    OBD2LIB_ON_SESSION(0, CountMode1PidEcus(list, pid));
}
int Obd2LibReadMode2SupportedPids(tagObd2PidResult_t* out) { OBD2LIB_ON_SESSION(-1, ReadMode2SupportedPids(out)); }
int Obd2LibCountMode2PidEcus(const tagObd2PidResult_t* list, int32_t pid)
{
    OBD2LIB_ON_SESSION(0, CountMode2PidEcus(list, pid));
}

// PID 30's flat reader answers 0 without a session (its forwarder -1 without
// a driver): callers have relied on that difference.
#define OBD2LIB_NO_SESSION_30 0
// The two hex digits are pasted both into the names and behind 0x. With 0C the comparison 0x0C ==
// 0x30 fails and the fallback is -1; with 30 it holds and the fallback is 0.
#define OBD2LIB_PID_DEF(p)                                                                   \
    int Obd2LibReadMode1Pid##p(tagObd2PidResult_t* out)                                     \
    {                                                                                        \
        OBD2LIB_ON_SESSION((0x##p == 0x30 ? OBD2LIB_NO_SESSION_30 : -1), ReadMode1Pid##p(out)); \
    }                                                                                        \
    int Obd2LibReadMode2Pid##p(tagObd2PidResult_t* out)                                     \
    {                                                                                        \
        OBD2LIB_ON_SESSION((0x##p == 0x30 ? OBD2LIB_NO_SESSION_30 : -1), ReadMode2Pid##p(out)); \
    }
// The header declares the readers from the same PID list, so declarations and definitions stay in
// step. A PID added to that list needs both a ReadMode1Pid and a ReadMode2Pid method in
// CObd2Session, or this line does not compile.
OBD2_FOR_EACH_READER_PID(OBD2LIB_PID_DEF)
#undef OBD2LIB_PID_DEF

int Obd2LibReadMode1Voltage(tagObd2PidResult_t* out) { OBD2LIB_ON_SESSION(-1, ReadMode1Voltage(out)); }
int Obd2LibReadMode2Voltage(tagObd2PidResult_t* out) { OBD2LIB_ON_SESSION(-1, ReadMode2Voltage(out)); }
int Obd2LibGetLastExchangeFailure() { OBD2LIB_ON_SESSION(OBD2_EXCHANGE_NO_ANSWER, GetLastExchangeFailure()); }

int Obd2LibReadTroubleCodes(int32_t* count, uint16_t** codes) { OBD2LIB_ON_SESSION(-1, ReadTroubleCodes(count, codes)); }
int Obd2LibClearTroubleCodes() { OBD2LIB_ON_SESSION(-1, ClearTroubleCodes()); }
// A 0 here may also mean that there is no session, and Obd2LibIsCanProtocol answers 0 then too, so
// a "no" from one does not imply a "yes" from the other.
int Obd2LibIsLegacyProtocol() { OBD2LIB_ON_SESSION(0, IsLegacyProtocol()); }
int Obd2LibCountO2Sensors() { OBD2LIB_ON_SESSION(0, CountO2Sensors()); }
int Obd2LibGetO2SensorNo(int32_t n) { OBD2LIB_ON_SESSION(0, GetO2SensorNo(n)); }
int Obd2LibReadMode5Tests(int32_t sensor, tagObd2PidResult_t* out) { OBD2LIB_ON_SESSION(-1, ReadMode5Tests(sensor, out)); }
int Obd2LibCountMode5Supported(const tagObd2PidResult_t* list) { OBD2LIB_ON_SESSION(0, CountMode5Supported(list)); }
uint8_t Obd2LibGetMode5Supported(const tagObd2PidResult_t* list, int32_t n)
{
    // The result is unsigned, so a -1 fallback would reach the caller as 255 and look like an id.
    OBD2LIB_ON_SESSION(0, GetMode5Supported(list, n));
}
int Obd2LibReadMode5Test(int32_t sensor, int32_t testId, tagObd2PidResult_t* out)
{
    OBD2LIB_ON_SESSION(-1, ReadMode5Test(sensor, testId, out));
}
int Obd2LibIsLegacyProtocol2() { OBD2LIB_ON_SESSION(0, IsLegacyProtocol2()); }
int Obd2LibReadMode6Supported(tagObd2PidResult_t* out) { OBD2LIB_ON_SESSION(-1, ReadMode6Supported(out)); }
int Obd2LibCountMode6Supported(const tagObd2PidResult_t* list) { OBD2LIB_ON_SESSION(0, CountMode6Supported(list)); }
int Obd2LibCountMode6Ecus(const tagObd2PidResult_t* list, int32_t id) { OBD2LIB_ON_SESSION(0, CountMode6Ecus(list, id)); }
uint8_t Obd2LibGetMode6Supported(const tagObd2PidResult_t* list, int32_t n)
{
    OBD2LIB_ON_SESSION(0, GetMode6Supported(list, n));
}
int Obd2LibReadMode6Test(int32_t testId, tagObd2PidResult_t* out) { OBD2LIB_ON_SESSION(-1, ReadMode6Test(testId, out)); }
int Obd2LibIsCanProtocol() { OBD2LIB_ON_SESSION(0, IsCanProtocol()); }
int Obd2LibReadCanMode6Supported(tagObd2PidResult_t* out) { OBD2LIB_ON_SESSION(-1, ReadCanMode6Supported(out)); }
int Obd2LibCountCanMode6Supported(const tagObd2PidResult_t* list) { OBD2LIB_ON_SESSION(0, CountCanMode6Supported(list)); }
int Obd2LibCountCanMode6Ecus(const tagObd2PidResult_t* list, int32_t id)
{
    OBD2LIB_ON_SESSION(0, CountCanMode6Ecus(list, id));
}
uint8_t Obd2LibGetCanMode6Supported(const tagObd2PidResult_t* list, int32_t n)
{
    OBD2LIB_ON_SESSION(0, GetCanMode6Supported(list, n));
}
int Obd2LibReadCanMode6Test(int32_t monitorId, tagObd2PidResult_t* out)
{
    OBD2LIB_ON_SESSION(-1, ReadCanMode6Test(monitorId, out));
}
int Obd2LibReadPendingTroubleCodes(int32_t* count, uint16_t** codes)
{
    OBD2LIB_ON_SESSION(-1, ReadPendingTroubleCodes(count, codes));
}
int Obd2LibReadMode9Supported(tagObd2PidResult_t* out) { OBD2LIB_ON_SESSION(-1, ReadMode9Supported(out)); }
int Obd2LibCountMode9Ecus(const tagObd2PidResult_t* list, int32_t type) { OBD2LIB_ON_SESSION(0, CountMode9Ecus(list, type)); }
int Obd2LibReadVin(char* out) { OBD2LIB_ON_SESSION(-1, ReadVin(out)); }
int Obd2LibReadCalId(tagObd2PidResult_t* out) { OBD2LIB_ON_SESSION(-1, ReadCalId(out)); }
int Obd2LibReadCvn(tagObd2PidResult_t* out) { OBD2LIB_ON_SESSION(-1, ReadCvn(out)); }

// ---------------------------------------------------------------- one-shot maker commands

namespace {
// Runs op on a fresh session and returns its result. The global session is neither needed nor
// changed, so this works before Obd2LibInit.
template <typename Op>
int RunOneShot(IOBD2DataChunnel* transport, Op op)
{
    // A local flag that nobody sets: the one-shot exchange cannot be aborted.
    int32_t abortFlag = 0;
    // Declared after abortFlag and therefore destroyed before it, so the flag outlives the session
    // that was given its address.
    CObd2Session session;
    session.Init(&abortFlag);
    session.Open(transport);
    return op(session);
}
}  // namespace

int Obd2LibOneShotDeviceSetX28(IOBD2DataChunnel* transport)
{
    return RunOneShot(transport, [](CObd2Session& s) { return s.DeviceSetX28(); });
}
int Obd2LibOneShotDeviceGetID(IOBD2DataChunnel* transport, char* out)
{
    return RunOneShot(transport, [out](CObd2Session& s) { return s.DeviceGetID(out); });
}
int Obd2LibOneShotDeviceUpdateSoftware(IOBD2DataChunnel* transport, IObd2DevicesoftWareUpdateListener* listener,
                                       const char* path)
{
    // The lambda captures the bare pointers, not the text, and runs before RunOneShot returns.
    return RunOneShot(transport, [listener, path](CObd2Session& s) { return s.DeviceUpdateSoftware(listener, path); });
}
int Obd2LibOneShotDeviceSetSwitchX08(IOBD2DataChunnel* transport, int32_t flag)
{
    return RunOneShot(transport, [flag](CObd2Session& s) { return s.DeviceSetSwitchX08(flag); });
}

// ---------------------------------------------------------------- decoded tour values

void Obd2LibFreeValues(int32_t count, tagObd2DeviceValue_t* values)
{
    // A null array is ignored whatever the count. A non-null array with count 0 skips the loop but
    // is still deleted at the end.
    if (values == nullptr) return;
    for (int32_t i = 0; i < count; ++i) {
        tagObd2DeviceValue_t& rec = values[i];
        const uint32_t kind = rec.uiKind;
        const uint32_t pid = rec.uiPid;
        // The kind selects the element type for delete[]: services 3 and 7 carry 16-bit trouble
        // codes. For service 1 the buffer is freed for PIDs up to 4E and for the support PIDs 60
        // to E0 in steps of 20 hex; 00, 20 and 40 already fall in the first range.
        if (kind == 3 || kind == 7) {
            delete[] static_cast<uint16_t*>(rec.values.pData);
        } else if (kind == 1 && (pid <= 0x4E || pid == 0x60 || pid == 0x80 || pid == 0xA0 || pid == 0xC0 ||
                                 pid == 0xE0)) {
            delete[] static_cast<uint8_t*>(rec.values.pData);
        }
        // Must follow the deletes, because it also clears pData.
        std::memset(static_cast<void*>(&rec), 0, sizeof(rec));
    }
    delete[] values;
}

// ---------------------------------------------------------------- vehicle id

void Obd2UuidToBase62(const _taguuid_t* uuid, char out[9])
{
    static const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (out == nullptr) return;
    if (uuid == nullptr) {
        out[0] = 0;
        return;
    }
    // The words are taken from the fields' values, so the id is the same on
    // hosts of either byte order (the adapter knows only the little-endian one).
    uint16_t words[8];
    // Data1 supplies two words, low half first: 0x00012C1D gives 0x2C1D and then 0x0001.
    words[0] = static_cast<uint16_t>(uuid->Data1 & 0xFFFF);
    words[1] = static_cast<uint16_t>(uuid->Data1 >> 16);
    words[2] = uuid->Data2;
    words[3] = uuid->Data3;
    for (int i = 0; i < 4; ++i) {
        // Data4 is an array of bytes, paired low byte first: 0x12, 0x34 becomes 0x3412.
        words[4 + i] = static_cast<uint16_t>(uuid->Data4[2 * i] | (uuid->Data4[2 * i + 1] << 8));
    }
    // Each word yields one character by its remainder: 0x2C1D is 11293, 11293 % 62 is 9, so the
    // character is '9'. The uuid cannot be recovered from the id. Changing the alphabet's order
    // would change the ids.
    for (int i = 0; i < 8; ++i) out[i] = kAlphabet[words[i] % 62];
    out[8] = 0;
}

// ---------------------------------------------------------------- trouble-code texts

int Obd2LibOpenCodeTextDb(const char* path)
{
    // Taken before GetInstance and held until Open has returned, so no other holder of this mutex
    // can come between finding the instance and using it.
    std::lock_guard<std::recursive_mutex> lock(CObd2CodeTextDb::Mutex());
    return CObd2CodeTextDb::GetInstance()->Open(path);
}

int Obd2LibCloseCodeTextDb()
{
    // Drops the whole instance; the fixed 0 does not tell whether a database was open.
    CObd2CodeTextDb::DestroyInstance();
    return 0;
}

int Obd2LibGetCodeText(uint16_t code, tagObd2CodeText_t* out)
{
    std::lock_guard<std::recursive_mutex> lock(CObd2CodeTextDb::Mutex());
    return CObd2CodeTextDb::GetInstance()->GetCodeText(code, out);
}

// Calls a static function, so formatting a code needs no opened database.
void Obd2LibFormatCode(uint16_t code, char16_t* out) { CObd2CodeTextDb::FormatTroubleCode(code, out); }

tagObd2CodeText_t* Obd2LibFreeCodeText(tagObd2CodeText_t* record) { return CObd2CodeTextDb::FreeCodeText(record); }
