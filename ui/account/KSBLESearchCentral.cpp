/*
 * Turns the event-driven Bluetooth central into blocking calls: the worker starts an operation,
 * then sleeps and polls state that the queue's callbacks change under m_mutex. A search waits for
 * the first state event, scans, and leaves a list whose indexes connectByIdx takes. A connection
 * advances from callback to callback, through services and characteristics to the subscription and
 * the address read, with its progress in one shared Setup. Connection callbacks first compare
 * their peripheral with the current Setup, so late ones of an earlier connection drop out. While a
 * Setup is held, disconnect must come before a new search or connection.
 */
#include "ui/account/KSBLESearchCentral.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/bluetooth/BTDefs.h"
#include "platform/bluetooth/CBTCharacteristic.h"
#include "platform/bluetooth/CBTPeripheral.h"
#include "platform/bluetooth/CBTService.h"
#include "systemlib/system/systemapi.h"

namespace {

// The exit flag and the end of a scan are noticed up to about this much late.
constexpr uint32_t kScanPollMs = 100;
constexpr uint32_t kConnectPollMs = 200;

CBTUUID uuidOf(const char (&field)[34]) {
    // The length runs to the first zero byte, or to the field's end if there is none. The record
    // from adapterParam gives length 2, a 16-bit UUID.
    return CBTUUID(reinterpret_cast<const uint8_t*>(field), static_cast<int32_t>(strnlen(field, sizeof(field))));
}

// Copies text into a 32-byte field, cut to fit with its terminator.
void copyField(char (&field)[32], const std::string& text) {
    // At most 31 bytes: a name of 40 bytes keeps its first 31, and the zero goes to index 31.
    const size_t n = std::min(text.size(), sizeof(field) - 1);
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

}  // namespace

KSBLESearchCentral::KSBLESearchCentral(int32_t* exitFlag) : m_exitFlag(exitFlag) {
    // Made in the body, not in the initialiser list: events may arrive as soon as the central has
    // its delegate, and the mutex and flags declared after m_central must exist by then.
    m_central = std::make_unique<CBTCentralManager>(this, "bt40");
}

KSBLESearchCentral::~KSBLESearchCentral() {
    // The connection goes first, since disconnect still needs the central; then the central loses
    // its delegate before the members its callbacks use are gone.
    disconnect();
    m_central->SetDelegate(nullptr);
    m_central.reset();
}

bool KSBLESearchCentral::exited() const {
    // Without a flag the waits cannot be interrupted. The load is atomic because another thread
    // may set the flag, and relaxed is enough since no other data depends on it.
    return m_exitFlag != nullptr && __atomic_load_n(m_exitFlag, __ATOMIC_RELAXED) != 0;
}

bool KSBLESearchCentral::poweredOn() const { return m_central->State() == BT_STATE_POWERED_ON; }

int32_t KSBLESearchCentral::search(const tagBLEUuidParam_t* param) {
    if (param == nullptr) return -1;
    // This wait has no time limit; only the first state event or the exit flag ends it. Later
    // searches pass straight through, as m_stateKnown is not reset.
    for (;;) {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            if (m_stateKnown) break;
        }
        if (exited()) return -1;
        SysSleep(1);
    }
    {
        std::lock_guard<std::mutex> l(m_mutex);
        // A connection that dropped by itself still blocks the scan, until disconnect() takes its
        // Setup away.
        if (!poweredOn() || m_setup) return -1;
    }
    const std::vector<CBTUUID> services = {uuidOf(param->serviceGetBtAddr), uuidOf(param->serviceRead),
                                           uuidOf(param->serviceWrite)};
    // A bad UUID is refused before the old results are cleared, so the earlier list and its
    // indexes stay valid.
    for (const auto& u : services)
        if (!u.IsValid()) return -1;
    {
        // Reset before the scan starts; afterwards it could wipe out an adapter already reported,
        // and an old tick could end the scan at once.
        std::lock_guard<std::mutex> l(m_mutex);
        m_found.clear();
        m_lastNewTick = SysGetTickCount();
    }
    m_central->ScanForPeripheralsWithServices(services, true);
    // 0 means that the scan ran its course, even if it found nothing; searchedDevCount() tells the
    // difference.
    int32_t ret = 0;
    for (;;) {
        if (exited()) {
            ret = -1;
            break;
        }
        bool over;
        {
            std::lock_guard<std::mutex> l(m_mutex);
            // With nothing found the scan ends after 4000 ms. With finds at 500 and 1200 ms it
            // ends at about 2200 ms. Each new find restarts the count, so the whole scan has no
            // fixed limit.
            const uint32_t quiet = SysTickDiff(SysGetTickCount(), m_lastNewTick);
            over = quiet >= kScanQuietMs || (!m_found.empty() && quiet >= kScanSettleMs);
        }
        if (over) break;
        SysSleep(kScanPollMs);
    }
    // Reached on exit as well, so an interrupted search does not leave the scan running.
    m_central->StopScan();
    return ret;
}

int32_t KSBLESearchCentral::searchedDevCount() {
    std::lock_guard<std::mutex> l(m_mutex);
    return static_cast<int32_t>(m_found.size());
}

int32_t KSBLESearchCentral::connectByIdx(int32_t idx, const tagBLEUuidParam_t* param) {
    if (param == nullptr || exited() || !poweredOn()) return -1;
    // Its UUIDs are filled in before it becomes m_setup, because the callbacks read them without
    // the lock.
    auto setup = std::make_shared<Setup>();
    setup->services[0] = uuidOf(param->serviceGetBtAddr);
    setup->services[1] = uuidOf(param->serviceRead);
    setup->services[2] = uuidOf(param->serviceWrite);
    setup->chars[0] = uuidOf(param->characteristicGetBtAddr);
    setup->chars[1] = uuidOf(param->characteristicRead);
    setup->chars[2] = uuidOf(param->characteristicWrite);
    for (int i = 0; i < 3; ++i)
        if (!setup->services[i].IsValid() || !setup->chars[i].IsValid()) return -1;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        // The index counts into the last scan's list: with two found, 0 and 1 are valid.
        if (m_setup || idx < 0 || idx >= static_cast<int32_t>(m_found.size())) return -1;
        setup->peripheral = m_found[static_cast<size_t>(idx)];
        m_setup = setup;
        m_done = false;
    }
    // Set before connecting, so that no event of the peripheral comes before its receiver.
    setup->peripheral->SetDelegate(this);
    m_central->ConnectPeripheral(setup->peripheral);
    const uint32_t start = SysGetTickCount();
    bool ok = false;
    for (;;) {
        {
            // Failure is looked at before success, so a link that completes and drops between two
            // polls counts as failed. Both come before the time limit, so a set-up that finishes
            // during the last sleep still counts.
            std::lock_guard<std::mutex> l(m_mutex);
            if (setup->failed) break;
            if (m_done) {
                ok = true;
                break;
            }
        }
        if (exited() || SysTickDiff(SysGetTickCount(), start) >= kConnectMs) break;
        SysSleep(kConnectPollMs);
    }
    if (ok) return 0;
    // A failed attempt leaves no connection behind, also not a late one.
    disconnect();
    return -1;
}

int32_t KSBLESearchCentral::getConnectDev(tagBLEDevInfo_t* out) {
    if (out == nullptr) return -4;
    std::memset(out, 0, sizeof(*out));
    std::lock_guard<std::mutex> l(m_mutex);
    // No finished connection is not an error here: the result is 0 with a zeroed record, so the
    // caller has to look at the fields.
    if (!m_setup || !m_done) return 0;
    copyField(out->btAddr, m_setup->address);
    copyField(out->name, m_setup->peripheral->Name());
    return 0;
}

int32_t KSBLESearchCentral::disconnect() {
    std::shared_ptr<Setup> setup;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        // Taken out under the lock, so that callbacks from now on find no Setup and a second call
        // returns at once. The rest runs without the lock: clearing the delegate waits for a
        // running callback, and that callback may itself be waiting for m_mutex.
        setup.swap(m_setup);
        m_done = false;
    }
    if (!setup) return 0;
    m_central->CancelPeripheralConnection(setup->peripheral);
    // Waits for a callback that runs now; none reaches this object afterwards.
    setup->peripheral->SetDelegate(nullptr);
    return 0;
}

std::string KSBLESearchCentral::addressText(const std::vector<uint8_t>& v) {
    // The empty text makes the address callback fail the set-up. Bytes after the sixth are
    // ignored.
    if (v.size() < 6) return {};
    char text[32];
    std::snprintf(text, sizeof(text), "%02X-%02X-%02X-%02X-%02X-%02X", v[0], v[1], v[2], v[3], v[4], v[5]);
    return text;
}

KSBLEBridge KSBLESearchCentral::bridge() {
    KSBLEBridge b;
    auto c = [](void* h) { return static_cast<KSBLESearchCentral*>(h); };
    // The caller owns the object behind the plain pointer and gives it back through release. The
    // other calls answer a null handle with their own failure value, and the count with 0.
    b.create = [](int32_t* flag) -> void* { return new KSBLESearchCentral(flag); };
    b.search = [c](void* h, const tagBLEUuidParam_t* p) { return h ? c(h)->search(p) : -1; };
    b.getSearchedDevCount = [c](void* h) { return h ? c(h)->searchedDevCount() : 0; };
    b.connectByIdx = [c](void* h, int32_t i, const tagBLEUuidParam_t* p) { return h ? c(h)->connectByIdx(i, p) : -1; };
    b.getConnectDev = [c](void* h, tagBLEDevInfo_t* out) { return h ? c(h)->getConnectDev(out) : -4; };
    b.disconnect = [c](void* h) { return h ? c(h)->disconnect() : -4; };
    b.release = [c](void* h) {
        // The destructor also drops a held connection. The handle is dead after this, so no other
        // call may still be running on it.
        delete c(h);
        return 0;
    };
    return b;
}

// --- the central's queue ---

void KSBLESearchCentral::CentralManagerDidUpdateState(CBTCentralManager*) {
    // Any first state counts, also a powered-off one; whether the radio is on is asked of the
    // central itself.
    std::lock_guard<std::mutex> l(m_mutex);
    m_stateKnown = true;
}

void KSBLESearchCentral::CentralManagerDidDiscoverPeripheral(CBTCentralManager*, const std::shared_ptr<CBTPeripheral>& p,
                                                             int32_t) {
    if (!p) return;
    std::lock_guard<std::mutex> l(m_mutex);
    // A repeated report does not renew the tick, or an adapter that keeps advertising would hold
    // the scan open.
    if (std::find(m_found.begin(), m_found.end(), p) != m_found.end()) return;
    m_found.push_back(p);
    m_lastNewTick = SysGetTickCount();
}

void KSBLESearchCentral::fail(const std::shared_ptr<CBTPeripheral>& p) {
    // Only marks the failure; the worker sees it at its next poll and cleans up. Callers must not
    // hold m_mutex, which is not recursive.
    std::lock_guard<std::mutex> l(m_mutex);
    // Late news of an adapter let go before counts for nothing.
    if (m_setup && m_setup->peripheral == p) m_setup->failed = true;
}

void KSBLESearchCentral::maybeDone() {
    // Subscription and address may come in either order; each callback calls this after releasing
    // the lock, and the later one completes the set-up.
    std::lock_guard<std::mutex> l(m_mutex);
    if (m_setup && m_setup->subscribed && !m_setup->address.empty() && !m_setup->failed) m_done = true;
}

void KSBLESearchCentral::CentralManagerDidConnectPeripheral(CBTCentralManager*, const std::shared_ptr<CBTPeripheral>& p) {
    // This copy keeps the Setup alive if the worker's disconnect() drops m_setup in the meantime.
    std::shared_ptr<Setup> s;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (!m_setup || m_setup->peripheral != p) return;
        s = m_setup;
        s->connected = true;
    }
    // Read and write may share a service: the adapter's record names 0x18F0 twice, and only two
    // services are asked for.
    std::vector<CBTUUID> wanted;
    for (const auto& u : s->services)
        if (std::find(wanted.begin(), wanted.end(), u) == wanted.end()) wanted.push_back(u);
    p->DiscoverServices(wanted);
}

void KSBLESearchCentral::CentralManagerDidFailToConnectPeripheral(CBTCentralManager*,
                                                                  const std::shared_ptr<CBTPeripheral>& p, const CBTError*) {
    fail(p);
}

void KSBLESearchCentral::CentralManagerDidDisconnectPeripheral(CBTCentralManager*, const std::shared_ptr<CBTPeripheral>& p,
                                                               const CBTError*) {
    fail(p);
}

void KSBLESearchCentral::PeripheralDidDiscoverServices(const std::shared_ptr<CBTPeripheral>& p, const CBTError* error) {
    std::shared_ptr<Setup> s;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (!m_setup || m_setup->peripheral != p) return;
        s = m_setup;
    }
    if (error != nullptr) return fail(p);
    // Each distinct service, asked for the characteristics it holds.
    std::vector<std::pair<std::shared_ptr<CBTService>, std::vector<CBTUUID>>> asks;
    // For the adapter's record this gives two asks: 0x180A with 0x2A23, and 0x18F0 with 0x2AF0 and
    // 0x2AF1.
    for (int i = 0; i < 3; ++i) {
        auto service = p->FindService(s->services[i]);
        if (!service) return fail(p);
        auto it = std::find_if(asks.begin(), asks.end(), [&](auto& a) { return a.first == service; });
        if (it == asks.end()) asks.push_back({service, {s->chars[i]}});
        else it->second.push_back(s->chars[i]);
    }
    {
        std::lock_guard<std::mutex> l(m_mutex);
        // Set before the first ask goes out, since every answer counts it down.
        s->pendingServices = static_cast<int>(asks.size());
    }
    for (auto& [service, chars] : asks) p->DiscoverCharacteristics(chars, service);
}

void KSBLESearchCentral::PeripheralDidDiscoverCharacteristicsForService(const std::shared_ptr<CBTPeripheral>& p,
                                                                        const std::shared_ptr<CBTService>&,
                                                                        const CBTError* error) {
    std::shared_ptr<Setup> s;
    bool all = false;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (!m_setup || m_setup->peripheral != p) return;
        s = m_setup;
        // With two services the first answer leaves 1 and returns below; the second leaves 0 and
        // goes on.
        all = --s->pendingServices == 0;
    }
    if (error != nullptr) return fail(p);
    if (!all) return;
    // All three must be there: a missing write characteristic fails the set-up too, although
    // nothing is written here.
    std::shared_ptr<CBTCharacteristic> chars[3];
    for (int i = 0; i < 3; ++i) {
        auto service = p->FindService(s->services[i]);
        chars[i] = service ? service->FindCharacteristic(s->chars[i]) : nullptr;
        if (!chars[i]) return fail(p);
    }
    p->SetNotifyValue(true, chars[1]);
    p->ReadValueForCharacteristic(chars[0]);
}

void KSBLESearchCentral::PeripheralDidUpdateValueForCharacteristic(const std::shared_ptr<CBTPeripheral>& p,
                                                                   const std::shared_ptr<CBTCharacteristic>& c,
                                                                   const CBTError* error) {
    {
        std::lock_guard<std::mutex> l(m_mutex);
        // Only the address value matters here; one from another characteristic, such as the
        // subscribed one, is passed over.
        if (!m_setup || m_setup->peripheral != p || !c || c->UUID() != m_setup->chars[0]) return;
        if (error == nullptr) m_setup->address = addressText(c->Value());
        // A value too short for an address fails at once instead of letting the worker wait out
        // its time limit.
        if (error != nullptr || m_setup->address.empty()) m_setup->failed = true;
    }
    maybeDone();
}

void KSBLESearchCentral::PeripheralDidUpdateNotificationStateForCharacteristic(
    const std::shared_ptr<CBTPeripheral>& p, const std::shared_ptr<CBTCharacteristic>& c, const CBTError* error) {
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (!m_setup || m_setup->peripheral != p || !c || c->UUID() != m_setup->chars[1]) return;
        if (error != nullptr) m_setup->failed = true;
        else m_setup->subscribed = true;
    }
    maybeDone();
}
