#pragma once
// The account's last rescue session search ("user/succor_search.db").
#include "online/storage/StoPaths.h"
#include "online/storage/TStoCtrlUserSessionSearch.h"

class CStoCtrlUserGroupSuccorSessionSearch final
    : public TStoCtrlUserSessionSearch<tagOLCBNSPSuccorSession_t, &BuildSuccorSearchFilePath> {
public:
    using TStoCtrlUserSessionSearch::TStoCtrlUserSessionSearch;
};
