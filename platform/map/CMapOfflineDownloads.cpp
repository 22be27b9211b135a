/*
 * Keeps a list of city maps with their download state, advances one of them at a time on a
 * main-loop timer and saves the list to a text file. A download here is a byte count that grows by
 * the set rate each second. start, update, pause and remove change an entry, call startNext to
 * hand the single download slot to a waiting entry, and then call notify, which saves before it
 * tells the listeners. The constructor reads the file back. Ticks need a loop and an object held
 * by a shared_ptr.
 */
#include "platform/map/CMapOfflineDownloads.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/mainloop/MainLoop.h"

namespace {

// Serves both as the timer's interval and as the factor for bytes per tick, so the rate stays in
// bytes per second if this changes.
constexpr double kTickSeconds = 1.0;

std::shared_ptr<CMapOfflineDownloads>& sharedSlot()
{
    static std::shared_ptr<CMapOfflineDownloads> slot;
    return slot;
}

std::string& sharedStoreFile()
{
    static std::string path;
    return path;
}

// The first line of a store file; a file without it is not ours.
constexpr const char* kStoreHead = "kestrovane offline maps 1";

CMapOfflineCity City(int id, const char* name, int size)
{
    CMapOfflineCity c;
    c.cityID = id;
    c.cityName = name;
    c.size = size;
    c.cityType = kMapOfflineCityTypeCity;
    return c;
}

CMapOfflineCity Province(int id, const char* name, std::vector<CMapOfflineCity> cities)
{
    CMapOfflineCity p;
    p.cityID = id;
    p.cityName = name;
    p.cityType = kMapOfflineCityTypeProvince;
    // Summed before the cities are moved away below. Guangdong comes to 39845888 + 36700160 +
    // 18874368 = 95420416.
    for (const auto& c : cities) p.size += c.size;
    p.childCities = std::move(cities);
    return p;
}

}  // namespace

// The first call builds the object with the loop and store path current at that moment; later
// changes of the current loop do not reach it.
std::shared_ptr<CMapOfflineDownloads> CMapOfflineDownloads::shared()
{
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_shared<CMapOfflineDownloads>(defaultCatalogue(), ui::MainLoop::current(), sharedStoreFile());
    return slot;
}

// Drops only the slot's reference. Whoever still holds the old object keeps it, while the next
// shared() builds another from the store file.
void CMapOfflineDownloads::resetShared() { sharedSlot().reset(); }

void CMapOfflineDownloads::setSharedStoreFile(const std::string& path)
{
    if (path == sharedStoreFile()) return;
    sharedStoreFile() = path;
    resetShared();
}

std::vector<CMapOfflineCity> CMapOfflineDownloads::defaultCatalogue()
{
    return {
        City(131, "Beijing", 47718400),
        City(289, "Shanghai", 52428800),
        Province(1, "Guangdong", {City(257, "Guangzhou", 39845888), City(340, "Shenzhen", 36700160),
                                  City(138, "Foshan", 18874368)}),
        Province(2, "Jiangsu", {City(315, "Nanjing", 29360128), City(224, "Suzhou", 27262976)}),
        Province(3, "Zhejiang", {City(179, "Hangzhou", 31457280), City(180, "Ningbo", 17825792)}),
        City(332, "Tianjin", 25165824),
    };
}

CMapOfflineDownloads::CMapOfflineDownloads(std::vector<CMapOfflineCity> catalogue, ui::MainLoop* loop,
                                           std::string storeFile)
    : m_catalogue(std::move(catalogue)), m_loop(loop), m_storeFile(std::move(storeFile))
{
    // Loading starts no timer: weak_from_this() is still empty inside the constructor, and
    // interrupted downloads come back paused.
    load();
}

void CMapOfflineDownloads::load()
{
    if (m_storeFile.empty()) return;
    std::ifstream in(m_storeFile);
    std::string line;
    if (!std::getline(in, line) || line != kStoreHead) return;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Entry e;
        int status = 0;
        // Same field order as save() writes: city, status, version, bytes. Name and size are not
        // stored but taken from the catalogue, and a line that does not parse is skipped.
        if (!(fields >> e.element.cityID >> status >> e.element.version >> e.fetched)) continue;
        const CMapOfflineCity* city = findCity(e.element.cityID);
        // A city the catalogue no longer has, or one read twice, is passed over.
        if (!city || city->size <= 0 || find(e.element.cityID)) continue;
        switch (status) {
            case kMapOfflineStatusFinished:
            case kMapOfflineStatusNewerOffered:
            case kMapOfflineStatusPaused: break;
            case kMapOfflineStatusDownloading:
            // A download cut off by the end of the process waits for start() to resume it from its
            // saved byte count.
            case kMapOfflineStatusWaiting: status = kMapOfflineStatusPaused; break;
            default: continue;
        }
        e.element.status = status;
        e.element.cityName = city->cityName;
        e.element.size = city->size;
        e.element.version = std::max(1, e.element.version);
        const long long size = city->size;
        // A finished map counts as whole whatever the file says; a paused one is held between 0
        // and the catalogue's size, which may have changed since the save.
        e.fetched = status == kMapOfflineStatusPaused ? std::clamp(e.fetched, 0LL, size) : size;
        e.element.ratio = static_cast<int>(e.fetched * 100 / size);
        m_entries.push_back(e);
    }
}

void CMapOfflineDownloads::save() const
{
    if (m_storeFile.empty()) return;
    // Written aside and renamed over, so that a kill mid-write leaves the old state.
    const std::string temp = m_storeFile + ".new";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!out) return;
        out << kStoreHead << '\n';
        for (const auto& e : m_entries)
            out << e.element.cityID << ' ' << e.element.status << ' ' << e.element.version << ' ' << e.fetched << '\n';
        // On a failed write the rename is not reached, so the previous store file stays.
        if (!out.flush()) return;
    }
    std::error_code ec;
    // With the error code a failed rename does not throw; the state in memory goes on and the next
    // notify() tries again.
    std::filesystem::rename(temp, m_storeFile, ec);
}

CMapOfflineDownloads::~CMapOfflineDownloads()
{
    if (m_timer) m_timer->invalidate();
}

// Looks through top-level cities and the children of provinces. A province's own number does not
// match, so a province cannot be downloaded as a whole.
const CMapOfflineCity* CMapOfflineDownloads::findCity(int cityID) const
{
    for (const auto& r : m_catalogue) {
        if (r.cityType != kMapOfflineCityTypeProvince && r.cityID == cityID) return &r;
        for (const auto& c : r.childCities) {
            if (c.cityID == cityID) return &c;
        }
    }
    return nullptr;
}

// The pointer leads into m_entries, so adding or removing an entry can leave it dangling.
CMapOfflineDownloads::Entry* CMapOfflineDownloads::find(int cityID)
{
    for (auto& e : m_entries) {
        if (e.element.cityID == cityID) return &e;
    }
    return nullptr;
}

std::optional<CMapOfflineUpdateElement> CMapOfflineDownloads::element(int cityID) const
{
    for (const auto& e : m_entries) {
        if (e.element.cityID == cityID) return e.element;
    }
    return std::nullopt;
}

std::vector<CMapOfflineUpdateElement> CMapOfflineDownloads::elements() const
{
    std::vector<CMapOfflineUpdateElement> out;
    out.reserve(m_entries.size());
    for (const auto& e : m_entries) out.push_back(e.element);
    return out;
}

bool CMapOfflineDownloads::start(int cityID)
{
    const CMapOfflineCity* city = findCity(cityID);
    if (!city || city->size <= 0) return false;
    Entry* e = find(cityID);
    // Only a paused entry can be started again, and it keeps its fetched bytes and version.
    // Finished maps go through offerNewerMap() and update().
    if (e && e->element.status != kMapOfflineStatusPaused) return false;
    if (!e) {
        Entry n;
        n.element.cityID = cityID;
        n.element.cityName = city->cityName;
        n.element.size = city->size;
        n.element.version = 1;
        m_entries.push_back(n);
        e = &m_entries.back();
    }
    e->element.status = kMapOfflineStatusWaiting;
    // Runs before notify(), so the saved file and the listeners get the state in which this city
    // may already be downloading.
    startNext();
    notify(kMapOfflineEventListChanged, cityID);
    return true;
}

bool CMapOfflineDownloads::update(int cityID)
{
    Entry* e = find(cityID);
    if (!e || e->element.status != kMapOfflineStatusNewerOffered) return false;
    const CMapOfflineCity* city = findCity(cityID);
    if (!city) return false;
    e->element.status = kMapOfflineStatusWaiting;
    e->element.ratio = 0;
    e->element.size = city->size;
    e->element.version += 1;
    // The newer map is counted from the first byte; its version number has already risen, even if
    // the download is then paused.
    e->fetched = 0;
    startNext();
    notify(kMapOfflineEventListChanged, cityID);
    return true;
}

bool CMapOfflineDownloads::pause(int cityID)
{
    Entry* e = find(cityID);
    if (!e || (e->element.status != kMapOfflineStatusDownloading && e->element.status != kMapOfflineStatusWaiting))
        return false;
    e->element.status = kMapOfflineStatusPaused;
    // Pausing the running city frees the slot for the next waiting one, or stops the timer when
    // none waits.
    startNext();
    notify(kMapOfflineEventListChanged, cityID);
    return true;
}

bool CMapOfflineDownloads::remove(int cityID)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) { return e.element.cityID == cityID; });
    if (it == m_entries.end()) return false;
    m_entries.erase(it);
    startNext();
    notify(kMapOfflineEventListChanged, cityID);
    return true;
}

bool CMapOfflineDownloads::offerNewerMap(int cityID)
{
    Entry* e = find(cityID);
    if (!e || e->element.status != kMapOfflineStatusFinished) return false;
    e->element.status = kMapOfflineStatusNewerOffered;
    notify(kMapOfflineEventNewerOffered, cityID);
    return true;
}

// At least one byte per second, so that a running download always moves towards its end.
void CMapOfflineDownloads::setDownloadRate(int bytesPerSecond) { m_rate = std::max(1, bytesPerSecond); }

// The list keeps only a weak reference. The caller must hold the returned token for as long as it
// wants to hear events; dropping it unsubscribes.
std::shared_ptr<void> CMapOfflineDownloads::addListener(Listener listener)
{
    auto token = std::make_shared<Listener>(std::move(listener));
    m_listeners.push_back(token);
    return token;
}

void CMapOfflineDownloads::startNext()
{
    for (const auto& e : m_entries) {
        if (e.element.status == kMapOfflineStatusDownloading) return ensureTimer();
    }
    // Takes the first waiting entry in list order, not in order of the start calls: a resumed city
    // keeps its old place and may go ahead of one added later.
    for (auto& e : m_entries) {
        if (e.element.status == kMapOfflineStatusWaiting) {
            e.element.status = kMapOfflineStatusDownloading;
            return ensureTimer();
        }
    }
    // Nothing to fetch: the clock may rest.
    if (m_timer) m_timer->invalidate();
    m_timer.reset();
}

void CMapOfflineDownloads::ensureTimer()
{
    if (!m_loop || (m_timer && m_timer->isValid())) return;
    // A strong reference in the callback would let the loop's timer keep this object alive. The
    // owner is bound even when the weak pointer is empty, so the loop then drops the timer instead
    // of firing it.
    std::weak_ptr<CMapOfflineDownloads> weak = weak_from_this();
    m_timer = m_loop->scheduleTimer(
        kTickSeconds, true,
        [weak] {
            if (auto self = weak.lock()) self->tick();
        },
        ui::Owner(weak));
}

void CMapOfflineDownloads::tick()
{
    Entry* running = nullptr;
    for (auto& e : m_entries) {
        // At most one entry matches, since only startNext() sets this status and only when no
        // other entry has it.
        if (e.element.status == kMapOfflineStatusDownloading) running = &e;
    }
    if (!running) return startNext();
    // Copied out because a listener may remove the entry during notify(); the running pointer is
    // not used after that.
    const int cityID = running->element.cityID;
    const long long size = std::max(1, running->element.size);
    running->fetched = std::min(size, running->fetched + static_cast<long long>(m_rate * kTickSeconds));
    // With a rate of 1048576, a map of 18874368 bytes has ratio 5 after one tick, 50 after nine
    // and 100 after eighteen. The product needs long long: a hundred times such a size overflows
    // an int.
    running->element.ratio = static_cast<int>(running->fetched * 100 / size);
    const bool done = running->fetched >= size;
    if (done) running->element.status = kMapOfflineStatusFinished;
    notify(kMapOfflineEventProgress, cityID);
    if (done) {
        // Harmless if a listener has already started another city during the progress event:
        // startNext() then finds it downloading and leaves it so.
        startNext();
        notify(kMapOfflineEventListChanged, cityID);
    }
}

void CMapOfflineDownloads::notify(int type, int value)
{
    // Every change of the state is told: it is kept before anyone hears it.
    save();
    // A copy: a listener may add or drop listeners while it hears.
    std::vector<std::shared_ptr<Listener>> live;
    for (auto it = m_listeners.begin(); it != m_listeners.end();) {
        if (auto l = it->lock()) {
            live.push_back(l);
            ++it;
        } else {
            // The token's holder has let go, so the entry is cleared here rather than at the
            // moment of dropping.
            it = m_listeners.erase(it);
        }
    }
    // The strong references in live keep each callback valid through the round, so a listener
    // dropped midway still hears this event, and one added midway hears only later ones.
    for (const auto& l : live) (*l)(type, value);
}
