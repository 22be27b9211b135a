#pragma once
// The target of a city row's button: starts the city's download, or updates
// a city whose newer map is offered. One per city id, kept by the page.
#include <memory>

class CMapOfflineService;
class KSOtherOfflineMapController;

class KSOtherOfflineStartAction {
public:
    int cityId = 0;
    CMapOfflineService* offlineMap = nullptr;  // the page's service, not owned
    std::weak_ptr<KSOtherOfflineMapController> parentController;

    void download();
};
