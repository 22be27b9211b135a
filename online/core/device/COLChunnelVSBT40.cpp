/*
 * Finds a Bluetooth LE adapter through a manager handle, connects to it and carries bytes both
 * ways. Open and Reopen scan and let ConnectFrom walk the found list; Read and Write then use the
 * link. The public calls that touch the manager hold the mutex throughout, while the private
 * helpers take no lock and need the caller to hold it with a non-null manager. The abort flag
 * stays outside the mutex so that it can be set during a long attempt.
 */
#include "online/core/device/COLChunnelVSBT40.h"

#include <cstring>
#include <initializer_list>

#include "online/core/OLTextTools.h"
#include "online/core/device/OLAdapterFamilies.h"

namespace {

constexpr int32_t kAddressUnits = static_cast<int32_t>(sizeof(tagOLDeviceBT_t::address) / sizeof(char16_t));
constexpr int32_t kNameUnits = static_cast<int32_t>(sizeof(tagOLDeviceBT_t::name) / sizeof(char16_t));

// Stores the id high byte first: 0x1234 becomes the bytes 0x12, 0x34 and a closing 0.
void PutUuid16(char* field, uint16_t uuid)
{
    field[0] = static_cast<char>(uuid >> 8);
    field[1] = static_cast<char>(uuid & 0xFF);
    field[2] = 0;
}

// The bound name as a terminated text (a name that fills its array has no
// terminator of its own).
void BoundName(const tagOLDeviceBT_t& device, char16_t out[kNameUnits + 1])
{
    OLWcsCopyBounded(out, kNameUnits + 1, device.name, kNameUnits);
}

} // namespace

// A null device leaves the address empty, which later means that the first adapter to connect is
// taken. The attempt tick starts now, so a Reopen right after construction is still held off.
COLChunnelVSBT40::COLChunnelVSBT40(const tagOLDeviceBT_t* device, const _taguuid_t* vehicle)
    : m_hMutex(SysCreateMutex()), m_hMgr(nullptr), m_nOpened(0), m_nIndex(-1), m_nAttemptTick(SysGetTickCount()),
      m_nReqFailed(0), m_nAbort(0)
{
    std::memset(&m_device, 0, sizeof(m_device));
    std::memset(&m_vehicle, 0, sizeof(m_vehicle));
    if (device != nullptr) {
        std::memcpy(&m_device, device, sizeof(m_device));
    }
    if (vehicle != nullptr) {
        std::memcpy(&m_vehicle, vehicle, sizeof(m_vehicle));
    }
}

COLChunnelVSBT40::~COLChunnelVSBT40()
{
    // Close takes the mutex, so it has to run before the mutex is destroyed.
    Close();
    SysCloseMutex(m_hMutex);
}

void COLChunnelVSBT40::BuildConnectParam(tagBTL4ConnectParam_t* out)
{
    std::memset(out, 0, sizeof(*out));
    PutUuid16(out->serviceGetBtAddr, kOLAdapterServiceAddress);
    PutUuid16(out->serviceRead, kOLAdapterServiceData);
    PutUuid16(out->serviceWrite, kOLAdapterServiceData);
    PutUuid16(out->characteristicGetBtAddr, kOLAdapterCharAddress);
    PutUuid16(out->characteristicRead, kOLAdapterCharNotify);
    PutUuid16(out->characteristicWrite, kOLAdapterCharWrite);
}

int32_t COLChunnelVSBT40::HasWantedAddress() const { return m_device.address[0] != 0 ? 1 : 0; }

// Gives the number of adapters found, or -1 when the search fails; callers treat 0 and below
// alike.
int32_t COLChunnelVSBT40::Scan()
{
    tagBTL4ConnectParam_t param;
    BuildConnectParam(&param);
    if (BLEMgrSearch(m_hMgr, &param) != 0) {
        return -1;
    }
    return BLEMgrGetSearchedDevCount(m_hMgr);
}

// Compares the address the manager reports for the connected device, so it is of use only after a
// connect. Both addresses are copied into arrays one longer than their fields, as a full field
// carries no terminator.
int32_t COLChunnelVSBT40::ConnectedIsWanted()
{
    tagBTL_DeviceInfo_t info;
    std::memset(&info, 0, sizeof(info));
    BLEMgrGetConnectDev(m_hMgr, &info);
    char narrow[sizeof(info.btAddr) + 1];
    std::memcpy(narrow, info.btAddr, sizeof(info.btAddr));
    narrow[sizeof(info.btAddr)] = 0;
    char16_t found[sizeof(info.btAddr) + 1];
    std::memset(found, 0, sizeof(found));
    SysMbToWc(found, narrow, static_cast<int32_t>(sizeof(found) / sizeof(found[0])));
    char16_t wanted[kAddressUnits + 1];
    OLWcsCopyBounded(wanted, kAddressUnits + 1, m_device.address, kAddressUnits);
    return SysWcsCmp(found, wanted) == 0 ? 1 : 0;
}

// Tries the found adapters from index first on and stops at the first acceptable one. With 3 found
// and first 2, only the last is tried; with first 3 none is, and the result is -1. Otherwise a
// failure returns the code of the last refused connect, or -1 if the last adapter connected but
// had another address.
int32_t COLChunnelVSBT40::ConnectFrom(int32_t first)
{
    tagBTL4ConnectParam_t param;
    BuildConnectParam(&param);
    const int32_t count = BLEMgrGetSearchedDevCount(m_hMgr);
    int32_t result = -1;
    for (int32_t i = first < 0 ? 0 : first; i < count; ++i) {
        const int32_t connected = BLEMgrConnectByIdx(m_hMgr, i, &param);
        if (connected != 0) {
            result = connected;
            continue;
        }
        if (HasWantedAddress() == 0) {
            m_nIndex = i;
            return 0;
        }
        if (ConnectedIsWanted() != 0) {
            BLEMgrClearSearchRetExceptConnectDev(m_hMgr);
            // The found list now holds only the connected adapter.
            m_nIndex = 0;
            return 0;
        }
        // The wrong adapter must be let go before the next index, since the bridge refuses to
        // connect while it holds a device.
        BLEMgrDisconnect(m_hMgr);
        result = -1;
    }
    return result;
}

void COLChunnelVSBT40::DropLink()
{
    // Also after the peripheral dropped the link by itself: the bridge keeps
    // its device until told, and refuses to scan or connect while it does.
    BLEMgrDisconnect(m_hMgr);
    m_nOpened = 0;
}

int32_t COLChunnelVSBT40::Open()
{
    CSysAutoLock lock(m_hMutex);
    // A failed scan or connect below leaves the manager in place, so a second Open returns -1
    // here; further attempts go through Reopen, or through Close first.
    if (m_hMgr != nullptr) {
        return -1;
    }
    m_nOpened = 0;
    m_nIndex = -1;
    m_nAttemptTick = SysGetTickCount();
    m_hMgr = BLEMgrCreate(&m_nAbort);
    if (m_hMgr == nullptr) {
        return -1;
    }
    if (Scan() <= 0) {
        return -1;
    }
    const int32_t result = ConnectFrom(0);
    if (result == 0) {
        m_nOpened = 1;
    }
    return result;
}

int32_t COLChunnelVSBT40::Reopen()
{
    CSysAutoLock lock(m_hMutex);
    const uint32_t now = SysGetTickCount();
    // The result 10 means too early, with nothing changed. The spacing counts from the last
    // attempt, the last complete write or the last Close, whichever came latest.
    if (SysTickDiff(now, m_nAttemptTick) < kOLAdapterReopenSpacingMs) {
        return 10;
    }
    // Set before the outcome is known, so failed attempts are spaced out too.
    m_nAttemptTick = now;
    if (m_hMgr == nullptr) {
        // Closed (or never opened): start over with a manager of its own.
        m_hMgr = BLEMgrCreate(&m_nAbort);
        m_nIndex = -1;
        if (m_hMgr == nullptr) {
            return -1;
        }
    }
    DropLink();
    int32_t result = -1;
    if (HasWantedAddress() != 0) {
        if (Scan() > 0) {
            result = ConnectFrom(0);
        }
    } else {
        // Without a wanted address the search moves on past the adapter used last: after index 0
        // it begins at 1.
        result = ConnectFrom(m_nIndex + 1);
        if (result != 0) {
            // Every adapter of the last scan was tried: scan anew, and begin
            // with its first adapter at the next attempt.
            Scan();
            m_nIndex = -1;
            result = -1;
        }
    }
    if (result == 0) {
        m_nOpened = 1;
    }
    return result;
}

int32_t COLChunnelVSBT40::Close()
{
    CSysAutoLock lock(m_hMutex);
    if (m_hMgr != nullptr) {
        // A manager can exist without an open link, after a failed attempt for instance; then it
        // is only released.
        if (m_nOpened != 0) {
            BLEMgrDisconnect(m_hMgr);
        }
        BLEMgrRelease(m_hMgr);
        m_hMgr = nullptr;
    }
    m_nOpened = 0;
    m_nAttemptTick = SysGetTickCount();
    return 0;
}

int32_t COLChunnelVSBT40::IsOpened()
{
    CSysAutoLock lock(m_hMutex);
    // Tells that the last connect succeeded and was not undone by this class; a link the
    // peripheral dropped still reads 1 here, whereas IsConnected asks the manager.
    return m_nOpened;
}

int32_t COLChunnelVSBT40::IsConnected()
{
    CSysAutoLock lock(m_hMutex);
    return m_hMgr != nullptr && BLEMgrIsConnectOK(m_hMgr) == 0 ? 1 : 0;
}

int32_t COLChunnelVSBT40::Write(const char* data, int32_t n)
{
    CSysAutoLock lock(m_hMutex);
    if (m_hMgr == nullptr || data == nullptr || n <= 0) {
        return 0;
    }
    const int32_t written = BLEMgrWriteData(m_hMgr, data, n);
    // A complete write shows a working link, so it restarts the wait before Reopen may tear that
    // link down; a partial one does not.
    if (written == n) {
        m_nAttemptTick = SysGetTickCount();
    }
    return written;
}

int32_t COLChunnelVSBT40::Read(char* buffer, int32_t n, int32_t strip)
{
    CSysAutoLock lock(m_hMutex);
    if (m_hMgr == nullptr || buffer == nullptr || n <= 0) {
        return 0;
    }
    int32_t got = BLEMgrReadData(m_hMgr, buffer, n);
    // Keeps the loop below inside the caller's buffer should the manager report more than was
    // asked for.
    if (got > n) {
        got = n;
    }
    if (got > 0 && strip != 0) {
        // Removes zero bytes in place: 0x41, 0, 0x42 becomes 0x41, 0x42 with result 2. A read of
        // nothing but zeros returns 0, just like no data.
        int32_t kept = 0;
        for (int32_t i = 0; i < got; ++i) {
            if (buffer[i] != 0) {
                buffer[kept++] = buffer[i];
            }
        }
        got = kept;
    }
    return got > 0 ? got : 0;
}

int32_t COLChunnelVSBT40::GetReqFailed()
{
    CSysAutoLock lock(m_hMutex);
    return m_nReqFailed;
}

int32_t COLChunnelVSBT40::SetReqFailed(int32_t flag)
{
    CSysAutoLock lock(m_hMutex);
    m_nReqFailed = flag;
    return 0;
}

int32_t COLChunnelVSBT40::IsBTOpen()
{
    CSysAutoLock lock(m_hMutex);
    if (m_hMgr == nullptr) {
        return 0;
    }
    uint32_t open = 0;
    BLEMgrIsBTOpen(m_hMgr, &open);
    return open != 0 ? 1 : 0;
}

int32_t COLChunnelVSBT40::IsYarxDevice()
{
    char16_t name[kNameUnits + 1];
    BoundName(m_device, name);
    // The whole name must match here, whereas IsMakerDevice accepts the text anywhere in the name.
    return SysWcsCmp(name, kOLAdapterNameYarx) == 0 ? 1 : 0;
}

int32_t COLChunnelVSBT40::IsMakerDevice()
{
    // Every family is told by a part of the name, "YARX" too: a name that
    // begins with "YARX" and goes on is a maker adapter, though not the
    // maker's own.
    char16_t name[kNameUnits + 1];
    BoundName(m_device, name);
    for (const char16_t* family : {kOLAdapterNameYarx, kOLAdapterNameFamily9H03, kOLAdapterNameFamilyQ02}) {
        if (SysWcsStr(name, family) != nullptr) {
            return 1;
        }
    }
    return 0;
}

// Takes no lock, because Open and Reopen hold the mutex during the whole scan and connect; waiting
// for it would delay the abort until the attempt was over. The manager got this flag's address
// when it was created.
void COLChunnelVSBT40::SetAbort(int32_t on) { __atomic_store_n(&m_nAbort, on != 0 ? 1 : 0, __ATOMIC_RELAXED); }

int32_t COLChunnelVSBT40::GetAbort() const { return __atomic_load_n(&m_nAbort, __ATOMIC_RELAXED); }
