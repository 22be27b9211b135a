#pragma once
// The open account's cache of the last skin search, kept in
// "viskin/unit_search/" below the account folder with the results' pictures and unit
// files.
#include "online/storage/IOLCBSMgrSinkVISkin.h"
#include "online/storage/TStoCtrlSearchUnit.h"

class CStoCtrlVISkin final : public TStoCtrlSearchUnit<IOLCBSMgrSinkVISkin> {
public:
    // userPath: the account folder (COLMgrSto::GetUserPath).
    explicit CStoCtrlVISkin(const char* userPath);
};
