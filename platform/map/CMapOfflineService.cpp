/*
 * Connects the shared downloads to whichever delegate the page has set when an event arrives.
 */
#include "platform/map/CMapOfflineService.h"

CMapOfflineService::CMapOfflineService() : CMapOfflineService(CMapOfflineDownloads::shared()) {}

CMapOfflineService::CMapOfflineService(std::shared_ptr<CMapOfflineDownloads> downloads)
    : m_downloads(std::move(downloads))
{
    // The token must not outlive this object, since the callback uses `this`.
    m_token = m_downloads->addListener([this](int type, int value) {
        if (m_delegate) m_delegate->onGetOfflineMapState(type, value);
    });
}

CMapOfflineService::~CMapOfflineService() = default;
