/*
 * Holds one adapter driver and passes each operation on to it. Init stores the abort flag and the
 * code-text database, Open then builds a driver around a transport and hands it both, so Init has
 * to come first. AttachDriver swaps in a ready-made driver without wiring it. The remaining
 * methods are thin forwards whose results come unchanged from the driver; without one, reads and
 * commands answer -1, while counts, lookups and protocol questions answer 0.
 */
#include "core/link/driver/CObd2Session.h"

#include "core/link/driver/CObd2CodeTextDb.h"
#include "core/link/driver/CObd2Ctrl.h"
#include "systemlib/system/systemapi.h"

// Null checks come first and answer -4 (252 for the byte-valued operations)
// whether or not a driver exists; then a missing driver gives the operation's
// own "no driver" answer.
#define OBD2_NEED(arg, bad) \
    if ((arg) == nullptr) return (bad)
// Expands to two statements and returns from the enclosing method, so it must stand last in a body
// and never as the unbraced branch of an if. The semicolon comes from the place of use.
#define OBD2_FORWARD(noDriver, call)        \
    if (m_pDriver == nullptr) return (noDriver); \
    return m_pDriver->call

CObd2Session::CObd2Session() : m_pDriver(nullptr), m_pCodeTextDb(nullptr), m_pChunnel(nullptr), m_pAbortFlag(nullptr) {}

CObd2Session::~CObd2Session()
{
    // Only the driver is released here. The transport, the abort flag and the database are merely
    // referenced and are left to others.
    if (m_pDriver != nullptr) m_pDriver->Release();
    m_pDriver = nullptr;
    m_pCodeTextDb = nullptr;
    m_pChunnel = nullptr;
}

int CObd2Session::Init(int32_t* abortFlag)
{
    m_pChunnel = nullptr;
    // A null flag leaves the earlier flag and database in place, but the transport pointer is
    // already cleared. The current driver is not touched: new values reach a driver only at the
    // next Open.
    if (abortFlag == nullptr) return -4;
    m_pCodeTextDb = CObd2CodeTextDb::GetInstance();
    m_pAbortFlag = abortFlag;
    return 0;
}

int CObd2Session::Open(IOBD2DataChunnel* transport)
{
    m_pChunnel = transport;
    // The old driver goes before the new one is built, and the pointer is cleared at once, so an
    // exception from the allocation below cannot lead to a second Release in the destructor.
    if (m_pDriver != nullptr) {
        m_pDriver->Release();
        m_pDriver = nullptr;
    }
    // Opening with null is the way to drop the driver: it succeeds, and later operations give
    // their no-driver answers. The last failure value is kept.
    if (transport == nullptr) return 0;
    auto* ctrl = new obd2lib_qv305::CObd2Ctrl();
    IObd2CtrlIF* driver = ctrl;
    driver->SetChunnel(transport);
    driver->SetAbortFlag(m_pAbortFlag);
    driver->SetCodeTextDb(m_pCodeTextDb);
    m_nLastFailure = 0;
    // The driver gets the address of a session member and reports through it, which is what
    // GetLastExchangeFailure returns. The session must therefore stay at its address while this
    // driver is in use; it cannot be copied.
    ctrl->SetFailureRecord(&m_nLastFailure);
    m_pDriver = driver;
    // The adapter needs a moment after a (re)connection before its first command.
    SysSleep(500);
    return 0;
}

void CObd2Session::AttachDriver(IObd2CtrlIF* driver)
{
    // Attaching the current driver again must not release it, since the same pointer is stored
    // right after. Null detaches the driver. Transport, abort flag and database are not handed
    // over here, so the caller sets up the driver beforehand.
    if (m_pDriver != nullptr && m_pDriver != driver) m_pDriver->Release();
    m_pDriver = driver;
    m_nLastFailure = 0;
}

int CObd2Session::InitAdapter() { OBD2_FORWARD(-1, InitAdapter()); }
int CObd2Session::DetectProtocol() { OBD2_FORWARD(-1, DetectProtocol()); }
int CObd2Session::DeviceSetX28() { OBD2_FORWARD(-1, DeviceSetX28()); }
// The device operations have no null check of their own: without a driver a null pointer gives -1,
// not -4, and with one it is passed on as it is.
int CObd2Session::DeviceGetID(char* out) { OBD2_FORWARD(-1, DeviceGetID(out)); }
int CObd2Session::DeviceUpdateSoftware(IObd2DevicesoftWareUpdateListener* listener, const char* path)
{
    OBD2_FORWARD(-1, DeviceUpdateSoftware(listener, path));
}
int CObd2Session::DeviceSetTime(int32_t seconds) { OBD2_FORWARD(-1, DeviceSetTime(seconds)); }
int CObd2Session::DeviceSetParamX11(int32_t value) { OBD2_FORWARD(-1, DeviceSetParamX11(value)); }
int CObd2Session::DeviceSetVehicleID(const char* id) { OBD2_FORWARD(-1, DeviceSetVehicleID(id)); }
int CObd2Session::DeviceSetPidList(const tagObd2DevicePidList_t* list) { OBD2_FORWARD(-1, DeviceSetPidList(list)); }
int CObd2Session::DeviceSetOptionX05(int32_t index, int32_t flag1, int32_t flag2)
{
    OBD2_FORWARD(-1, DeviceSetOptionX05(index, flag1, flag2));
}
int CObd2Session::DeviceGetFileStatByVehicleID(const char* id, int32_t* count, tagOBD2DeviceTourRecordIdx_t** records)
{
    OBD2_FORWARD(-1, DeviceGetFileStatByVehicleID(id, count, records));
}
int CObd2Session::DeviceGetFileByVehicleIDAndFileIdx(const char* id, const tagOBD2DeviceTourRecordIdx_t* record,
                                                     IObd2DeviceTourFileTransferListener* listener, int32_t* count,
                                                     tagObd2DeviceValue_t** values)
{
    OBD2_FORWARD(-1, DeviceGetFileByVehicleIDAndFileIdx(id, record, listener, count, values));
}
int CObd2Session::DeviceDelFileByVehicleID(const char* id, const char* name)
{
    OBD2_FORWARD(-1, DeviceDelFileByVehicleID(id, name));
}
int CObd2Session::DeviceSetSwitchX08(int32_t flag) { OBD2_FORWARD(-1, DeviceSetSwitchX08(flag)); }

int CObd2Session::ReadMode1SupportedPids(tagObd2PidResult_t* out)
{
    // Both early returns leave out untouched, so nCount still holds the caller's own number then.
    // Check the result before using the list.
    OBD2_NEED(out, -4);
    OBD2_FORWARD(-1, ReadMode1SupportedPids(out));
}
int CObd2Session::CountMode1PidEcus(const tagObd2PidResult_t* list, int32_t pid)
{
    // Works on a list read earlier, yet still needs a driver to interpret it.
    OBD2_NEED(list, -4);
    OBD2_FORWARD(0, CountMode1PidEcus(list, pid));
}
int CObd2Session::ReadMode2SupportedPids(tagObd2PidResult_t* out)
{
    OBD2_NEED(out, -4);
    OBD2_FORWARD(-1, ReadMode2SupportedPids(out));
}
int CObd2Session::CountMode2PidEcus(const tagObd2PidResult_t* list, int32_t pid)
{
    OBD2_NEED(list, -4);
    OBD2_FORWARD(0, CountMode2PidEcus(list, pid));
}

// Pastes the PID token into the names of a service 01 and a service 02 reader, and into the driver
// methods they call.
#define OBD2_SESSION_DEF(p)                                      \
    int CObd2Session::ReadMode1Pid##p(tagObd2PidResult_t* out)   \
    {                                                            \
        OBD2_NEED(out, -4);                                      \
        OBD2_FORWARD(-1, ReadMode1Pid##p(out));                  \
    }                                                            \
    int CObd2Session::ReadMode2Pid##p(tagObd2PidResult_t* out)   \
    {                                                            \
        OBD2_NEED(out, -4);                                      \
        OBD2_FORWARD(-1, ReadMode2Pid##p(out));                  \
    }
// The header declares the readers from this same list, so declarations and definitions stay in
// step. A PID added to it also needs both methods in the driver interface.
OBD2_FOR_EACH_READER_PID(OBD2_SESSION_DEF)
#undef OBD2_SESSION_DEF

int CObd2Session::ReadMode1Voltage(tagObd2PidResult_t* out)
{
    OBD2_NEED(out, -4);
    OBD2_FORWARD(-1, ReadMode1Voltage(out));
}
int CObd2Session::ReadMode2Voltage(tagObd2PidResult_t* out)
{
    OBD2_NEED(out, -4);
    OBD2_FORWARD(-1, ReadMode2Voltage(out));
}

int CObd2Session::ReadTroubleCodes(int32_t* count, uint16_t** codes)
{
    // Both pointers are checked before the driver runs, so a null codes leaves count unwritten.
    OBD2_NEED(count, -4);
    OBD2_NEED(codes, -4);
    OBD2_FORWARD(-1, ReadTroubleCodes(count, codes));
}
int CObd2Session::ClearTroubleCodes() { OBD2_FORWARD(-1, ClearTroubleCodes()); }
// 0 also stands for no driver, here and in IsCanProtocol, so a 0 from one does not prove the
// other.
int CObd2Session::IsLegacyProtocol() { OBD2_FORWARD(0, IsLegacyProtocol()); }
int CObd2Session::CountO2Sensors() { OBD2_FORWARD(0, CountO2Sensors()); }
int CObd2Session::GetO2SensorNo(int32_t n) { OBD2_FORWARD(0, GetO2SensorNo(n)); }
int CObd2Session::ReadMode5Tests(int32_t sensor, tagObd2PidResult_t* out)
{
    OBD2_NEED(out, -4);
    OBD2_FORWARD(-1, ReadMode5Tests(sensor, out));
}
int CObd2Session::CountMode5Supported(const tagObd2PidResult_t* list)
{
    OBD2_NEED(list, -4);
    OBD2_FORWARD(0, CountMode5Supported(list));
}
uint8_t CObd2Session::GetMode5Supported(const tagObd2PidResult_t* list, int32_t n)
{
    // The return type is an unsigned byte, where -4 becomes 256 - 4 = 252. A caller has to tell
    // this value from a test id, and 0 from a missing driver.
    OBD2_NEED(list, 252);
    OBD2_FORWARD(0, GetMode5Supported(list, n));
}
int CObd2Session::ReadMode5Test(int32_t sensor, int32_t testId, tagObd2PidResult_t* out)
{
    OBD2_NEED(out, -4);
    OBD2_FORWARD(-1, ReadMode5Test(sensor, testId, out));
}
int CObd2Session::IsLegacyProtocol2() { OBD2_FORWARD(0, IsLegacyProtocol2()); }
int CObd2Session::ReadMode6Supported(tagObd2PidResult_t* out)
{
    OBD2_NEED(out, -4);
    OBD2_FORWARD(-1, ReadMode6Supported(out));
}
int CObd2Session::CountMode6Supported(const tagObd2PidResult_t* list)
{
    OBD2_NEED(list, -4);
    OBD2_FORWARD(0, CountMode6Supported(list));
}
int CObd2Session::CountMode6Ecus(const tagObd2PidResult_t* list, int32_t id)
{
    OBD2_NEED(list, -4);
    OBD2_FORWARD(0, CountMode6Ecus(list, id));
}
uint8_t CObd2Session::GetMode6Supported(const tagObd2PidResult_t* list, int32_t n)
{
    OBD2_NEED(list, 252);
    OBD2_FORWARD(0, GetMode6Supported(list, n));
}
int CObd2Session::ReadMode6Test(int32_t testId, tagObd2PidResult_t* out)
{
    OBD2_NEED(out, -4);
    OBD2_FORWARD(-1, ReadMode6Test(testId, out));
}
int CObd2Session::IsCanProtocol() { OBD2_FORWARD(0, IsCanProtocol()); }
int CObd2Session::ReadCanMode6Supported(tagObd2PidResult_t* out)
{
    OBD2_NEED(out, -4);
    OBD2_FORWARD(-1, ReadCanMode6Supported(out));
}
int CObd2Session::CountCanMode6Supported(const tagObd2PidResult_t* list)
{
    OBD2_NEED(list, -4);
    OBD2_FORWARD(0, CountCanMode6Supported(list));
}
int CObd2Session::CountCanMode6Ecus(const tagObd2PidResult_t* list, int32_t id)
{
    OBD2_NEED(list, -4);
    OBD2_FORWARD(0, CountCanMode6Ecus(list, id));
}
uint8_t CObd2Session::GetCanMode6Supported(const tagObd2PidResult_t* list, int32_t n)
{
    // Same byte-valued error as in the other two lookups: 252 for a null list, 0 without a driver.
    OBD2_NEED(list, 252);
    OBD2_FORWARD(0, GetCanMode6Supported(list, n));
}
int CObd2Session::ReadCanMode6Test(int32_t monitorId, tagObd2PidResult_t* out)
{
    OBD2_NEED(out, -4);
    OBD2_FORWARD(-1, ReadCanMode6Test(monitorId, out));
}
int CObd2Session::ReadPendingTroubleCodes(int32_t* count, uint16_t** codes)
{
    OBD2_NEED(count, -4);
    OBD2_NEED(codes, -4);
    OBD2_FORWARD(-1, ReadPendingTroubleCodes(count, codes));
}
int CObd2Session::ReadMode9Supported(tagObd2PidResult_t* out)
{
    OBD2_NEED(out, -4);
    OBD2_FORWARD(-1, ReadMode9Supported(out));
}
int CObd2Session::CountMode9Ecus(const tagObd2PidResult_t* list, int32_t type)
{
    OBD2_NEED(list, -4);
    OBD2_FORWARD(0, CountMode9Ecus(list, type));
}
int CObd2Session::ReadVin(char* out)
{
    // The buffer is not cleared on -4 or on a missing driver, so its text counts only after a
    // result of 0.
    OBD2_NEED(out, -4);
    OBD2_FORWARD(-1, ReadVin(out));
}
int CObd2Session::ReadCalId(tagObd2PidResult_t* out)
{
    OBD2_NEED(out, -4);
    OBD2_FORWARD(-1, ReadCalId(out));
}
int CObd2Session::ReadCvn(tagObd2PidResult_t* out)
{
    OBD2_NEED(out, -4);
    OBD2_FORWARD(-1, ReadCvn(out));
}
