#pragma once
// The map component's offline-map service as a page holds it: a handle on the
// process's offline city maps with a delegate that hears their state events
// while it is set. Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include "platform/map/CMapOfflineDownloads.h"
#include "platform/map/IMapOfflineServiceDelegate.h"

class CMapOfflineService {
public:
    // Over the process's offline maps.
    CMapOfflineService();
    explicit CMapOfflineService(std::shared_ptr<CMapOfflineDownloads> downloads);
    ~CMapOfflineService();
    CMapOfflineService(const CMapOfflineService&) = delete;
    CMapOfflineService& operator=(const CMapOfflineService&) = delete;

    // Not owned; may be null.
    void setDelegate(IMapOfflineServiceDelegate* delegate) { m_delegate = delegate; }
    IMapOfflineServiceDelegate* delegate() const { return m_delegate; }

    std::vector<CMapOfflineCity> getOfflineCityList() const { return m_downloads->catalogue(); }
    std::optional<CMapOfflineUpdateElement> getUpdateInfo(int cityID) const { return m_downloads->element(cityID); }
    std::vector<CMapOfflineUpdateElement> getAllUpdateInfo() const { return m_downloads->elements(); }
    bool start(int cityID) { return m_downloads->start(cityID); }
    bool update(int cityID) { return m_downloads->update(cityID); }
    bool pause(int cityID) { return m_downloads->pause(cityID); }
    bool remove(int cityID) { return m_downloads->remove(cityID); }

    CMapOfflineDownloads& downloads() const { return *m_downloads; }

private:
    std::shared_ptr<CMapOfflineDownloads> m_downloads;
    IMapOfflineServiceDelegate* m_delegate = nullptr;
    std::shared_ptr<void> m_token;
};
