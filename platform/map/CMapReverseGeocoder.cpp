/*
 * Turns a position into a district or city name by measuring its distance to a fixed table of
 * circles. The lookup itself is synchronous and static; a request runs it at once and only defers
 * handing over the result, through a task posted to the current main loop. That task is tied to
 * the geocoder's lifetime by a weak pointer.
 */
#include "platform/map/CMapReverseGeocoder.h"

#include <cmath>

#include "platform/mainloop/MainLoop.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadiusKm = 6371.0;
}  // namespace

// The number held is never read; only the pointer's lifetime matters.
CMapReverseGeocoder::CMapReverseGeocoder() : m_alive(std::make_shared<int>(0)) {}

CMapReverseGeocoder::~CMapReverseGeocoder() = default;

const std::vector<CMapReverseGeocoder::Place>& CMapReverseGeocoder::places() {
    // Centres in the map's system (degrees). Districts answer first, then
    // the city around them.
    static const std::vector<Place> list = {
        {"Dongcheng District", "Beijing", 39.9345, 116.4235, 4},
        {"Xicheng District", "Beijing", 39.9185, 116.3725, 4},
        {"Chaoyang District", "Beijing", 39.9275, 116.4495, 8},
        {"Haidian District", "Beijing", 39.9655, 116.3055, 9},
        {"Fengtai District", "Beijing", 39.8645, 116.2925, 8},
        {"Shijingshan District", "Beijing", 39.9115, 116.2295, 5},
        {"Tongzhou District", "Beijing", 39.9155, 116.6625, 10},
        {nullptr, "Beijing", 39.9105, 116.4135, 60},
        {"Huangpu District", "Shanghai", 31.2365, 121.4905, 4},
        {"Pudong New Area", "Shanghai", 31.2275, 121.5505, 15},
        {"Xuhui District", "Shanghai", 31.1945, 121.4435, 6},
        {nullptr, "Shanghai", 31.2365, 121.4805, 50},
        {"Tianhe District", "Guangzhou", 23.1305, 113.3675, 7},
        {"Yuexiu District", "Guangzhou", 23.1355, 113.2735, 5},
        {nullptr, "Guangzhou", 23.1355, 113.2705, 45},
        {"Futian District", "Shenzhen", 22.5475, 114.0615, 6},
        {"Nanshan District", "Shenzhen", 22.5375, 113.9365, 8},
        {nullptr, "Shenzhen", 22.5485, 114.0655, 40},
        {nullptr, "Tianjin", 39.0905, 117.2065, 45},
        {nullptr, "Hangzhou", 30.2805, 120.1615, 40},
        {nullptr, "Nanjing", 32.0655, 118.8025, 40},
        {nullptr, "Wuhan", 30.5995, 114.3115, 45},
        {nullptr, "Chengdu", 30.6645, 104.0725, 45},
        {nullptr, "Chongqing", 29.5695, 106.5575, 50},
        {nullptr, "Xi'an", 34.3475, 108.9535, 40},
    };
    return list;
}

// Haversine formula: h is the squared sine of half the angle between the two points, seen from the
// earth's centre.
double CMapReverseGeocoder::distanceKm(const CMapCoordinate& a, const CMapCoordinate& b) {
    const double rad = kPi / 180;
    const double dLat = (b.latitude - a.latitude) * rad;
    const double dLon = (b.longitude - a.longitude) * rad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.latitude * rad) * std::cos(b.latitude * rad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift h just above 1 for opposite points, and asin would then give NaN.
    return 2 * kEarthRadiusKm * std::asin(std::sqrt(std::fmin(1.0, h)));
}

CMapReverseGeoCodeResult CMapReverseGeocoder::lookUp(const CMapCoordinate& position) {
    CMapReverseGeoCodeResult r;
    r.location = position;
    // NaN must be caught here: it fails every comparison below, so the first district would be
    // taken as a match.
    if (!std::isfinite(position.latitude) || !std::isfinite(position.longitude) || std::fabs(position.latitude) > 90 ||
        std::fabs(position.longitude) > 180) {
        r.error = kMapGeoBadPosition;
        return r;
    }
    // The nearest district that holds the position; else the nearest city.
    const Place* best = nullptr;
    double bestKm = 0;
    // Pass 0 looks at districts and pass 1 at whole cities, which is reached only when no district
    // matched. For 39.9105, 116.4135 three Beijing districts are in range, and Dongcheng wins at
    // about 2.8 km although the city's own centre is at distance 0.
    for (int pass = 0; pass < 2 && !best; ++pass) {
        for (const Place& p : places()) {
            if ((p.district != nullptr) != (pass == 0)) continue;
            const double km = distanceKm(position, {p.latitude, p.longitude});
            // A place exactly on its radius still counts; on equal distances the earlier entry
            // stays.
            if (km > p.radiusKm || (best && km >= bestKm)) continue;
            best = &p;
            bestKm = km;
        }
    }
    // The error still holds its initial kMapGeoNotFound, and the address is empty.
    if (!best) return r;
    r.error = kMapGeoFound;
    r.address = best->district ? std::string(best->district) + ", " + best->city : std::string(best->city);
    return r;
}

bool CMapReverseGeocoder::reverseGeocode(const CMapCoordinate& position, Answer answer) {
    ui::MainLoop* loop = ui::MainLoop::current();
    if (!loop || !answer) return false;
    CMapReverseGeoCodeResult result = lookUp(position);
    // The task owns copies of what it needs and does not touch `this`.
    loop->post([answer = std::move(answer), result = std::move(result)] { answer(result); },
               ui::Owner(std::weak_ptr<int>(m_alive)));
    return true;
}
