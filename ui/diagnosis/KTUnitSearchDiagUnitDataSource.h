#pragma once

#include "ui/diagnosis/KTUnitSearchDataSource.h"

// The store's data source of shared diagnosis units.
class KTUnitSearchDiagUnitDataSource : public KTUnitSearchDataSource {
public:
    KTUnitSearchDiagUnitDataSource() : KTUnitSearchDataSource(KSStoreDiagUnit, false, "KSUnitSearchViewControllerDiagUnit_title") {}
};
