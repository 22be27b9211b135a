#pragma once
// The open account's cache of the last meter-board unit search, kept in
// "vi/unit_search/" below the account folder with the results' pictures and unit
// files.
#include "online/storage/IOLCBSMgrSinkVI.h"
#include "online/storage/TStoCtrlSearchUnit.h"

class CStoCtrlVI final : public TStoCtrlSearchUnit<IOLCBSMgrSinkVI> {
public:
    // userPath: the account folder (COLMgrSto::GetUserPath).
    explicit CStoCtrlVI(const char* userPath);
};
