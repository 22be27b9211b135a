#pragma once
// The offline city maps of the process: the catalogue of ours, and every city
// with map data or a download under way. One download runs at a time, the
// others wait their turn in the order they were asked for; the running one
// moves on every second of the main loop's clock at the download rate. With
// a store file the state outlives the process, as map data on a phone does:
// each change is written at once (a killed app loses nothing), and a
// download that was running or waiting comes back paused.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/map/MapOfflineDefs.h"

namespace ui {
class MainLoop;
class Timer;
}  // namespace ui

class CMapOfflineDownloads : public std::enable_shared_from_this<CMapOfflineDownloads> {
public:
    using Listener = std::function<void(int type, int value)>;

    // The process's instance (made on first use, downloading on the current
    // main loop); reset drops it, so the next use starts afresh.
    static std::shared_ptr<CMapOfflineDownloads> shared();
    static void resetShared();
    // The file the process's instance keeps its state in (empty: none); the
    // next use of shared() reads it.
    static void setSharedStoreFile(const std::string& path);
    // The catalogue every instance starts with.
    static std::vector<CMapOfflineCity> defaultCatalogue();

    // The state is read from `storeFile` (when given) and written back to it.
    CMapOfflineDownloads(std::vector<CMapOfflineCity> catalogue, ui::MainLoop* loop, std::string storeFile = {});
    ~CMapOfflineDownloads();
    CMapOfflineDownloads(const CMapOfflineDownloads&) = delete;
    CMapOfflineDownloads& operator=(const CMapOfflineDownloads&) = delete;

    const std::vector<CMapOfflineCity>& catalogue() const { return m_catalogue; }
    // The catalogue's record of a city (not a province); null when none.
    const CMapOfflineCity* findCity(int cityID) const;

    std::optional<CMapOfflineUpdateElement> element(int cityID) const;
    // In the order the cities were first asked for.
    std::vector<CMapOfflineUpdateElement> elements() const;

    // A city not yet on the phone is queued (downloading, or waiting while
    // another downloads); a paused one resumes. False for an unknown id, a
    // province, or a city already downloading, waiting or held.
    bool start(int cityID);
    // Fetches the newer map offered for a city; false unless one is offered.
    bool update(int cityID);
    // Pauses a download that runs or waits; false otherwise.
    bool pause(int cityID);
    // Drops a city's map data or download; false when it had none.
    bool remove(int cityID);

    // The catalogue offers a newer map of a city held on the phone.
    bool offerNewerMap(int cityID);
    // Bytes per second of the running download (at least 1).
    void setDownloadRate(int bytesPerSecond);
    int downloadRate() const { return m_rate; }

    // Listeners hear every event until the token they got goes.
    std::shared_ptr<void> addListener(Listener listener);

private:
    struct Entry {
        CMapOfflineUpdateElement element;
        long long fetched = 0;  // bytes
    };
    Entry* find(int cityID);
    void tick();
    void startNext();
    void ensureTimer();
    void notify(int type, int value);
    void load();
    void save() const;

    std::vector<CMapOfflineCity> m_catalogue;
    ui::MainLoop* m_loop;
    std::string m_storeFile;
    std::vector<Entry> m_entries;
    std::vector<std::weak_ptr<Listener>> m_listeners;
    std::shared_ptr<ui::Timer> m_timer;
    int m_rate = 512 * 1024;
};
