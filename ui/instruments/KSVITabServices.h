// KSVITabServices.h - what the instrument tab and the skin pickers ask of
// the facade beyond the board screens' seam: the local skins and the
// current one, the shake setting, the background mode, the clearing of a
// board's statistics and the global events. By default every call goes to
// the running facade; without one each answers NO, 0 or the all-zero id.
#pragma once

#include <functional>
#include <memory>

#include "client/facade/DEZUVTypes.h"

class DOZERUZSkinIdxInfo;
class IOLIOSGobalDelegate;

struct KSVITabServices {
    std::function<int()> getSkinCnt;
    std::function<bool(DOZERUZSkinIdxInfo*, int)> getSkinIdxInfo;
    // False when the skin was not taken.
    std::function<bool(const _DEZUVUuid_t&)> setCurVISkin;
    std::function<bool(const _DEZUVUuid_t&)> removeSkin;
    std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&)> clearUnitInVehicle;  // unit, vehicle
    std::function<bool()> isShakeChangeSkin;
    std::function<bool()> isBackground;
    std::function<void(const std::shared_ptr<IOLIOSGobalDelegate>&)> addListener;
    std::function<void(const IOLIOSGobalDelegate*)> removeListener;

    static KSVITabServices& shared();
    static KSVITabServices facade();
};
