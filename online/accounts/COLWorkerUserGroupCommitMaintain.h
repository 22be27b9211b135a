#pragma once
// Sends a vehicle's maintenance appointment to its service provider.
#include "online/accounts/OLSPGroupRecords.h"
#include "online/accounts/TOLWorkerUserGroupCommit.h"
#include "online/core/net/COLCBNActionGroupCommitMaintainSession.h"

class COLWorkerUserGroupCommitMaintain final
    : public TOLWorkerUserGroupCommit<tagOLCBNSPMaintainSession_t, COLCBNActionGroupCommitMaintainSession, &OLCopySPMaintainSessionToCBN> {
};
