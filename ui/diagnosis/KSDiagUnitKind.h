/*
 * Binds the unit editor template to diagnosis units at compile time: KSDiagUnitEditController
 * applies these member pointers to the shared KSDiagServices, so one save sequence serves each
 * kind it is instantiated for.
 */
#pragma once

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "ui/diagnosis/KSDiagServices.h"

// Diagnosis units (mode and trace) to the unit editor base: their index
// entry and content, their calls in the services seam and their alerts.
struct KSDiagUnitKind {
    using IdxInfo = DEZUVDiagUnitIdxInfo;
    using DashBoard = DEZUVDiagDashBoard;
    static constexpr auto getIdxInfo = &KSDiagServices::getUnitIdxInfo;
    // Must point to a member that can be tested as well as called, because copyOfContent checks it
    // before reading.
    static constexpr auto getDashBoard = &KSDiagServices::getUnitDashBoard;
    static constexpr auto create = &KSDiagServices::createUnit;
    static constexpr auto setDashBoard = &KSDiagServices::setUnitDashBoard;
    static constexpr auto setTitle = &KSDiagServices::setUnitTitle;
    static constexpr auto setDesc = &KSDiagServices::setUnitDesc;
    static constexpr auto setVehicleType = &KSDiagServices::setUnitVehicleType;
    static constexpr auto share = &KSDiagServices::shareUnit;
    static constexpr auto unshare = &KSDiagServices::unshareUnit;
    // The editor passes this count as the insert position: with 3 units in the vehicle, the new
    // one goes in at 3, after the last.
    static constexpr auto cntInVehicle = &KSDiagServices::getUnitCntInVehicle;
    static constexpr auto insertToVehicle = &KSDiagServices::insertUnitToVehicle;
    static constexpr const char* kNoSelfNoShareKey = "KSDiagUnitNoSelfNoShare";
    static constexpr const char* kShareNoTitleNoDescKey = "KSDiagUnitShareNoTitleNoDesc";
};
