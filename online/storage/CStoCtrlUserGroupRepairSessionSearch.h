#pragma once
// The account's last repair session search ("user/repair_search.db").
#include "online/storage/StoPaths.h"
#include "online/storage/TStoCtrlUserSessionSearch.h"

class CStoCtrlUserGroupRepairSessionSearch final
    : public TStoCtrlUserSessionSearch<tagOLCBNSPMaintainSession_t, &BuildRepairSearchFilePath> {
public:
    using TStoCtrlUserSessionSearch::TStoCtrlUserSessionSearch;
};
