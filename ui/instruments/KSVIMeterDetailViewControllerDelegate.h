#pragma once

#include <memory>

class DOZERUZMeter;
class KSVIMeterDetailViewController;

// Told of a meter's checked settings: the meter with its new base
// information, the graphic type and the five shown flags.
class KSVIMeterDetailViewControllerDelegate {
public:
    virtual ~KSVIMeterDetailViewControllerDelegate() = default;
    virtual void viMeterDetailViewController(KSVIMeterDetailViewController& sender,
                                             const std::shared_ptr<DOZERUZMeter>& meterInfo, int graphicType,
                                             bool showMinValue, bool showMaxValue, bool showAvgValue, bool showTitle,
                                             bool showUnit) = 0;
};
