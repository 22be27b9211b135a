#pragma once

class KSUnitSearchViewController;

// Told, when the user leaves the store, that the current vehicle's units of
// the store's kind changed in number (a unit was downloaded and used).
class KSUnitSearchViewControllerDelegate {
public:
    virtual ~KSUnitSearchViewControllerDelegate() = default;
    virtual void unitAddedInSearchViewController(KSUnitSearchViewController& sender) = 0;
};
