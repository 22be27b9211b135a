/*
 * Gives the shared search-unit cache the VI folder and file builders.
 */
#include "online/storage/CStoCtrlVI.h"

#include "online/storage/StoPaths.h"

CStoCtrlVI::CStoCtrlVI(const char* userPath) : TStoCtrlSearchUnit(userPath, BuildVISearchDirPath, BuildVISearchFilePath) {}
