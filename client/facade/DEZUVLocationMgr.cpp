/*
 * Carries the phone's fixes from the location service to the online logic through m_sink. Between
 * begin() and end() the service reports batches, each batch is cut down to one fix in m_myLoc, and
 * sendPosToLogic() classes that fix, builds its record and sends both. m_locationKindPre and
 * m_locationValidPreTC hold the kind and tick of the last report, which is how quick flips between
 * 2D and 3D are held back. A denied permission or a service error goes through lost(), which
 * withdraws the position at once.
 */
#include "client/facade/DEZUVLocationMgr.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "client/facade/DEZUVGlobalMgr.h"
#include "online/accounts/OLUserVehicleSelApi.h"
#include "online/core/api/OLCtrlApi.h"
#include "platform/mainloop/MainLoop.h"
#include "systemlib/system/systemapi.h"

namespace {

constexpr uint32_t kKindChangeDebounceMs = 2000;
constexpr double kDistanceFilterMetres = 10.0;

bool Is3D(const CLocation& loc) { return loc.verticalAccuracy >= 0; }

// Cut toward zero into an int; what the service never sends (NaN, beyond
// the range) becomes 0 or the nearest end instead of undefined behaviour.
int32_t CutToInt(double v)
{
    // True only for NaN. It must come first, because both range tests below are false for NaN and
    // the cast would then be undefined.
    if (!(v == v)) {
        return 0;
    }
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(v);
}

uint32_t CutToUnsigned(double v)
{
    // The negated test also catches NaN, together with zero and negatives.
    if (!(v > 0)) {
        return 0;
    }
    if (v >= static_cast<double>(std::numeric_limits<uint32_t>::max())) {
        return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(v);
}

// Degrees to 1/100000 degree, the nearest integer with halves rounded up.
int32_t ToFixedDegrees(double degrees) { return CutToInt(std::floor(degrees * 100000.0 + 0.5)); }

}  // namespace

DEZUVLocationMgr::Sink DEZUVLocationMgr::defaultSink()
{
    return Sink{&OLUserVehicleSelSetPosCapability, &OLUserVehicleSelSetPos};
}

DEZUVLocationMgr::DEZUVLocationMgr() : DEZUVLocationMgr(CLocationManager::defaultSource(), ui::MainLoop::current()) {}

DEZUVLocationMgr::DEZUVLocationMgr(std::shared_ptr<ILocationSource> source, ui::MainLoop* loop, Sink sink)
    : m_locationMgr(std::make_unique<CLocationManager>(std::move(source), loop)), m_sink(sink)
{
    m_locationMgr->setDelegate(this);
    m_locationMgr->setDesiredAccuracy(kLocationAccuracyBest);
    m_locationMgr->setDistanceFilter(kDistanceFilterMetres);
}

DEZUVLocationMgr::~DEZUVLocationMgr()
{
    // The delegate goes first, so that stopping the service cannot call back into an object being
    // destroyed.
    m_locationMgr->setDelegate(nullptr);
    m_locationMgr->stopUpdatingLocation();
}

void DEZUVLocationMgr::begin()
{
    if (!m_bIsStartuped) {
        m_locationMgr->startUpdatingLocation();
        m_bIsStartuped = true;
    }
}

void DEZUVLocationMgr::end()
{
    if (m_bIsStartuped) {
        m_locationMgr->stopUpdatingLocation();
        m_bIsStartuped = false;
    }
    m_sink.setPosCapability(0);
    m_myLoc.reset();
}

void DEZUVLocationMgr::pause()
{
    // Must be read before end(), which clears m_bIsStartuped; resume() restarts the service only
    // if it was running here.
    m_prePauseStartuped = m_bIsStartuped;
    end();
}

void DEZUVLocationMgr::resume()
{
    if (m_prePauseStartuped) {
        begin();
    }
}

int DEZUVLocationMgr::FixKindOf(const CLocation& loc)
{
    // Stricter than Is3D(): course and speed must be valid too. A fix with a good altitude but a
    // course of -1 is therefore sent as kind 1, without its altitude.
    return loc.verticalAccuracy >= 0 && loc.course >= 0 && loc.speed >= 0 ? 2 : 1;
}

_DEZUVPosRecord_t DEZUVLocationMgr::RecordOf(const CLocation& loc, int kind, bool transform)
{
    _DEZUVPosRecord_t rec;
    // Clears the bit map before bits are set in it, and leaves 0 in each field whose bit stays
    // unset.
    std::memset(&rec, 0, sizeof(rec));
    OLSetPosValidBit(rec.validBits, kDEZUVPosBitFixKind);
    rec.fixKind = kind;
    if (kind == 2) {
        OLSetPosValidBit(rec.validBits, kDEZUVPosBitAltitude);
        rec.altitude = CutToInt(loc.altitude);
    }
    if (loc.speed >= 0) {
        // The core keeps km/h.
        OLSetPosValidBit(rec.validBits, kDEZUVPosBitSpeed);
        // 27.8 m/s is 100.08 km/h and is stored as 100.
        rec.speed = CutToInt(loc.speed * 3600.0 / 1000.0);
    }
    if (loc.course >= 0) {
        OLSetPosValidBit(rec.validBits, kDEZUVPosBitCourse);
        // A course of 90 is stored as 270, and a course of 0 as 360, not 0.
        rec.course = CutToInt(360.0 - loc.course);
    }
    OLSetPosValidBit(rec.validBits, kDEZUVPosBitAccuracy);
    rec.horizontalAccuracy = CutToUnsigned(loc.horizontalAccuracy);
    OLSetPosValidBit(rec.validBits, kDEZUVPosBitTime);
    OLSetPosValidBit(rec.validBits, kDEZUVPosBitPoint);
    rec.time = CutToInt(loc.timestamp);
    // -73.985656 degrees gives -7398565.6, and floor after adding 0.5 makes it -7398566; a plain
    // cast of that sum would give -7398565.
    rec.longitude = ToFixedDegrees(loc.longitude);
    rec.latitude = ToFixedDegrees(loc.latitude);
    if (transform) {
        // The transform works in place on the already rounded 1/100000 degree values, x being the
        // longitude.
        _DEZUVShapePoint_t point{rec.longitude, rec.latitude};
    DEZUVGlobalMgr::gpsTransform(&point);
    rec.longitude = point.x;
    rec.latitude = point.y;
    }
    return rec;
}

void DEZUVLocationMgr::sendPosToLogic(bool force)
{
    const uint32_t now = SysGetTickCount();
    // The tick wraps after 49 days: only the unsigned difference is meaningful.
    const uint32_t age = SysTickDiff(now, m_locationValidPreTC);
    if (!m_myLoc.has_value()) {
        // Without a fix, an unforced call reports the loss once, and only when more than 2000 ms
        // have passed since the last report.
        if (!force && (m_locationKindPre == 0 || age <= kKindChangeDebounceMs)) {
            return;
        }
        m_sink.setPosCapability(0);
        m_locationValidPreTC = now;
        m_locationKindPre = 0;
        return;
    }
    const int kind = FixKindOf(*m_myLoc);
    // Only a change between 2D and 3D waits; the first fix after kind 0 passes at once. With a 3D
    // fix sent at tick 10000, a 2D fix at 12000 is dropped and one at 12001 goes out. Each fix
    // sent restarts the wait, even one of the same kind.
    if (!force && age <= kKindChangeDebounceMs &&
        ((kind == 1 && m_locationKindPre == 2) || (kind == 2 && m_locationKindPre == 1))) {
        return;
    }
    m_sink.setPosCapability(kind);
    const _DEZUVPosRecord_t rec = RecordOf(*m_myLoc, kind);
    m_sink.setPos(reinterpret_cast<const uint8_t*>(&rec));
    m_locationValidPreTC = now;
    m_locationKindPre = kind;
}

void DEZUVLocationMgr::locationManagerDidUpdateLocations(CLocationManager& manager,
                                                          const std::vector<CLocation>& locations)
{
    (void)manager;
    m_myLoc.reset();
    for (const CLocation& loc : locations) {
        if (loc.horizontalAccuracy < 0) {
            continue;
        }
        if (!m_myLoc.has_value()) {
            m_myLoc = loc;
            continue;
        }
        const bool better3D = Is3D(loc) && !Is3D(*m_myLoc);
        // Among fixes of the same sort the smaller vertical accuracy wins and a tie keeps the
        // earlier one: accuracies -1, 12, 5 end with the fix of 5.
        const bool sameKindCloser = Is3D(loc) == Is3D(*m_myLoc) && loc.verticalAccuracy < m_myLoc->verticalAccuracy;
        if (better3D || sameKindCloser) {
            m_myLoc = loc;
        }
    }
    if (m_myLoc.has_value()) {
        sendPosToLogic(false);
    }
}

void DEZUVLocationMgr::lost()
{
    m_sink.setPosCapability(0);
    // Kind 0 lets the next fix through without the debounce.
    m_locationKindPre = 0;
    m_locationValidPreTC = SysGetTickCount();
    m_myLoc.reset();
}

void DEZUVLocationMgr::locationManagerDidChangeAuthorizationStatus(CLocationManager& manager, int status)
{
    (void)manager;
    if (status == kLocationAuthDenied) {
        lost();
    }
}

void DEZUVLocationMgr::locationManagerDidFailWithError(CLocationManager& manager, int error)
{
    (void)manager;
    (void)error;
    lost();
}
