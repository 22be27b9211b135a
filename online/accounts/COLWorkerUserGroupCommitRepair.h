#pragma once
// Sends a vehicle's repair appointment to its service provider.
#include "online/accounts/OLSPGroupRecords.h"
#include "online/accounts/TOLWorkerUserGroupCommit.h"
#include "online/core/net/COLCBNActionGroupCommitRepairSession.h"

class COLWorkerUserGroupCommitRepair final
    : public TOLWorkerUserGroupCommit<tagOLCBNSPMaintainSession_t, COLCBNActionGroupCommitRepairSession, &OLCopySPRepairSessionToCBN> {
};
