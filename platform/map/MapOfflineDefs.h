#pragma once
// Records and codes of the offline city maps.
#include <string>
#include <vector>

// One entry of the catalogue: a city, or a province holding cities.
struct CMapOfflineCity {
    int cityID = 0;
    std::string cityName;
    int size = 0;      // bytes of the city's map data (a province: of all its cities)
    int cityType = 2;  // kMapOfflineCityType*
    std::vector<CMapOfflineCity> childCities;
};

// The state of a city that has map data on the phone or a download under way.
struct CMapOfflineUpdateElement {
    int cityID = 0;
    std::string cityName;
    int status = 0;  // kMapOfflineStatus*
    int ratio = 0;   // per cent done, 0 to 100
    int size = 0;    // bytes of the map being fetched or held
    int version = 0; // catalogue version of the data held or being fetched
};

enum : int {
    kMapOfflineCityTypeProvince = 1,
    kMapOfflineCityTypeCity = 2,
};

enum : int {
    kMapOfflineStatusDownloading = 1,
    kMapOfflineStatusWaiting = 2,
    kMapOfflineStatusPaused = 3,
    kMapOfflineStatusFinished = 4,
    kMapOfflineStatusNewerOffered = 10,
};

// Event types of the state callback: progress of one city (the value is its
// id), or a change of the list as a whole (the value is the city concerned).
enum : int {
    kMapOfflineEventProgress = 0,
    kMapOfflineEventListChanged = 4,
    kMapOfflineEventNewerOffered = 6,
};
