/*
 * Chooses between updating and starting one city's offline map when its button is tapped, then has
 * the page redraw that city's row if the service took the request.
 */
#include "ui/shell/KSOtherOfflineStartAction.h"

#include "platform/map/CMapOfflineService.h"
#include "ui/shell/KSDebugLog.h"
#include "ui/shell/KSOtherOfflineMapController.h"

void KSOtherOfflineStartAction::download()
{
    // The service pointer is not owned, so a null one ends the tap here.
    if (!offlineMap) return;
    auto page = parentController.lock();
    const auto element = offlineMap->getUpdateInfo(cityId);
    // A city with a finished map, or one offered a newer map, is updated; any other state, or no
    // element at all, goes to start().
    if (element && (element->status == kMapOfflineStatusFinished || element->status == kMapOfflineStatusNewerOffered)) {
        const bool ok = offlineMap->update(cityId);
        KSDebugLog::line("OfflineMap Update " + element->cityName + (ok ? ",OK" : ",FAIL"));
        if (ok && page) page->updateCellByCityId(cityId);
        return;
    }
    const bool ok = offlineMap->start(cityId);
    // Without a live page the record stays null and the log line carries no city name; the
    // download has been requested all the same.
    const CMapOfflineCity* record = page ? page->getSearchRecordAtCityId(cityId) : nullptr;
    KSDebugLog::line("OfflineMap " + (record ? record->cityName : std::string()) + (ok ? ",OK" : ",FAIL"));
    if (ok && page) page->updateCellByCityId(cityId);
}
