#pragma once

#include "ui/diagnosis/KTUnitSearchDataSource.h"

// The store's data source of shared meter boards.
class KTUnitSearchVIUnitDataSource : public KTUnitSearchDataSource {
public:
    KTUnitSearchVIUnitDataSource() : KTUnitSearchDataSource(KSStoreVIUnit, true, "KSUnitSearchViewControllerVIUnit_title") {}
};
