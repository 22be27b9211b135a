/*
 * Ties the shared session search template to the maintenance session record and its file path; all
 * behaviour is inherited.
 */
#pragma once
// The account's last maintenance session search ("user/maintain_search.db").
#include "online/storage/StoPaths.h"
#include "online/storage/TStoCtrlUserSessionSearch.h"

class CStoCtrlUserGroupMaintainSessionSearch final
    : public TStoCtrlUserSessionSearch<tagOLCBNSPMaintainSession_t, &BuildMaintainSearchFilePath> {
public:
    using TStoCtrlUserSessionSearch::TStoCtrlUserSessionSearch;
};
