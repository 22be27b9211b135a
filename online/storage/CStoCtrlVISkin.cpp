/*
 * Gives the shared search-unit cache the VISkin folder and file builders.
 */
#include "online/storage/CStoCtrlVISkin.h"

#include "online/storage/StoPaths.h"

CStoCtrlVISkin::CStoCtrlVISkin(const char* userPath) : TStoCtrlSearchUnit(userPath, BuildVISkinSearchDirPath, BuildVISkinSearchFilePath) {}
