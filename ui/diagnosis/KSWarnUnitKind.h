/*
 * Tells the shared unit editor template, at compile time, which types, service calls and alert
 * keys belong to warning units. It holds no state; KSWarnUnitEditViewController names it as the
 * template argument of its base.
 */
#pragma once

#include "client/facade/DEZUVWarnDashBoard.h"
#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "ui/diagnosis/KSDiagServices.h"

// Warning units to the unit editor base: their index entry and rule set,
// their calls in the services seam and their alerts.
struct KSWarnUnitKind {
    using IdxInfo = DEZUVWarnUnitIdxInfo;
    using DashBoard = DEZUVWarnDashBoard;
    // The auto constants take their type from the service function, so none of the functions named
    // here may be overloaded in KSDiagServices: the compiler could not tell which one is meant.
    static constexpr auto getIdxInfo = &KSDiagServices::getWarnUnitIdxInfo;
    static constexpr auto getDashBoard = &KSDiagServices::getWarnUnitDashBoard;
    static constexpr auto create = &KSDiagServices::createWarnUnit;
    static constexpr auto setDashBoard = &KSDiagServices::setWarnUnitDashBoard;
    static constexpr auto setTitle = &KSDiagServices::setWarnUnitTitle;
    static constexpr auto setDesc = &KSDiagServices::setWarnUnitDesc;
    static constexpr auto setVehicleType = &KSDiagServices::setWarnUnitVehicleType;
    static constexpr auto share = &KSDiagServices::shareWarnUnit;
    static constexpr auto unshare = &KSDiagServices::unshareWarnUnit;
    static constexpr auto cntInVehicle = &KSDiagServices::getWarnUnitCntInVehicle;
    static constexpr auto insertToVehicle = &KSDiagServices::insertWarnUnitToVehicle;
    static constexpr const char* kNoSelfNoShareKey = "KSWarnUnitNoSelfNoShare";
    static constexpr const char* kShareNoTitleNoDescKey = "KSWarnUnitShareNoTitleNoDesc";
};
