#pragma once

#include "ui/diagnosis/KTUnitSearchDataSource.h"

// The store's data source of shared warning units.
class KTUnitSearchWarnUnitDataSource : public KTUnitSearchDataSource {
public:
    KTUnitSearchWarnUnitDataSource() : KTUnitSearchDataSource(KSStoreWarnUnit, false, "KSUnitSearchViewControllerWarnUnit_title") {}
};
