// The global manager's managers: made in this order when the global manager
// is made, released with it. A manager is added here with its own include.
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVDriveRecordMgr.h"
#include "client/facade/DEZUVFuelMgr.h"
#include "client/facade/DEZUVLocationMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVWarnMgr.h"
#include "client/facade/DOZERUZMgr.h"

void DEZUVGlobalMgr::createManagers() {
  // user, VI, diagnosis, warning, drive record, fuel, location; making the
  // location manager does not start location updates.
  m_userMgr = std::make_shared<DEZUVUserMgr>();
  m_viMgr = std::make_shared<DOZERUZMgr>();
  m_diagMgr = std::make_shared<DEZUVDiagMgr>();
  m_warnMgr = std::make_shared<DEZUVWarnMgr>();
  m_driveRecordMgr = std::make_shared<DEZUVDriveRecordMgr>();
  m_fuelMgr = std::make_shared<DEZUVFuelMgr>();
  m_locMgr = std::make_shared<DEZUVLocationMgr>();
}

void DEZUVGlobalMgr::endLocationTracking() {
  if (m_locMgr) m_locMgr->end();
}
