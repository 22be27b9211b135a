#pragma once
// Sends a vehicle's rescue request to its service provider.
#include "online/accounts/OLSPGroupRecords.h"
#include "online/accounts/TOLWorkerUserGroupCommit.h"
#include "online/core/net/COLCBNActionGroupCommitSuccorSession.h"

class COLWorkerUserGroupCommitSuccor final
    : public TOLWorkerUserGroupCommit<tagOLCBNSPSuccorSession_t, COLCBNActionGroupCommitSuccorSession, &OLCopySPSuccorSessionToCBN> {
};
