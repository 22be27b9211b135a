#pragma once
// The flat functions of the meter boards of vehicles (C callers). Each answers
// -7 while the logic reloads its managers or has none, -1 while the account is
// closed or its meter-board units are not ready; see IOLIFVIVehicleUnitMgr.
#include "online/core/OLIFMonitorRecords.h"
#include "online/core/api/OLIFSinkRecords.h"
#include "systemlib/system/systemapi.h"

extern "C" {
int OLVIVehicleUnitGetUnitCntInVehicle(const _taguuid_t* vehicle, int* count);
int OLVIVehicleUnitGetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* unit);
int OLVIVehicleUnitHasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* has);
int OLVIVehicleUnitInsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int position);
int OLVIVehicleUnitRemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit);
int OLVIVehicleUnitExchangeUnitInVehicle(const _taguuid_t* vehicle, int position1, int position2);
int OLVIVehicleUnitReplaceUnitInVehicle(const _taguuid_t* vehicle, int from, int to);
int OLVIVehicleUnitIsUnitItemSupport(int itemId, int* supported);
// Watches the unit on the selected vehicle: the record's function is called
// on "Obd2LogicMainThread", at most once per logic turn, until End answers 0.
// It must return without waiting for another thread.
int OLVIVehicleUnitBeginMonitorUnit(const _taguuid_t* unit, const tagOLIFDataUpdateSink_t* sink);
int OLVIVehicleUnitEndMonitorUnit();
int OLVIVehicleUnitGetUnitMeterStatValueInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                  const _taguuid_t* meter, int statKind, tagOLMonitorValue_t* value);
int OLVIVehicleUnitGetUnitBeginTimeInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* time);
int OLVIVehicleUnitGetUnitEndTimeInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* time);
int OLVIVehicleUnitClearUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit);
}
