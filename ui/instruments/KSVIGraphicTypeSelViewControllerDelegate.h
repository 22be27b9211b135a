#pragma once

class KSVIGraphicTypeSelViewController;

// Told of the graphic type the user chose.
class KSVIGraphicTypeSelViewControllerDelegate {
public:
    virtual ~KSVIGraphicTypeSelViewControllerDelegate() = default;
    virtual void viGraphicTypeSelViewController(KSVIGraphicTypeSelViewController& sender, int type) = 0;
};
