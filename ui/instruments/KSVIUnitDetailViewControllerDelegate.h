#pragma once

#include <memory>

class DOZERUZUnitIdxInfo;
class KSVIUnitDetailViewController;

// Told of a board's saved base information (the refreshed index entry).
class KSVIUnitDetailViewControllerDelegate {
public:
    virtual ~KSVIUnitDetailViewControllerDelegate() = default;
    virtual void viUnitDetailViewController(KSVIUnitDetailViewController& sender,
                                            const std::shared_ptr<DOZERUZUnitIdxInfo>& idxInfo) = 0;
};
