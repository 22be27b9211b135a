/*
 * Instantiates the fuel manager's template once and looks up the live manager without creating it.
 */
#include "client/facade/DEZUVFuelMgr.h"

#include "client/facade/DEZUVGlobalMgr.h"

template class TDEZUVTourRecordMgr<DEZUVFuelFlat>;

std::shared_ptr<DEZUVFuelMgr> DEZUVFuelFlat::Find() { return DEZUVGlobalMgr::peekManager(&DEZUVGlobalMgr::fuelMgr); }
