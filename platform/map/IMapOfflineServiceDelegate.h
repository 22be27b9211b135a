#pragma once
// The state callback of the offline-map service, on the main loop.
class IMapOfflineServiceDelegate {
public:
    virtual ~IMapOfflineServiceDelegate() = default;
    // type kMapOfflineEvent*; for progress the value is the city id.
    virtual void onGetOfflineMapState(int type, int value) = 0;
};
