#pragma once

#include "ui/diagnosis/KTUnitSearchDataSource.h"

// The store's data source of shared skins.
class KTUnitSearchVISkinDataSource : public KTUnitSearchDataSource {
public:
    KTUnitSearchVISkinDataSource() : KTUnitSearchDataSource(KSStoreVISkin, true, "KSUnitSearchViewControllerVISkin_title") {}
};
