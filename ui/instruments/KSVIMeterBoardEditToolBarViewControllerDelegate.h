#pragma once

class KSVIMeterBoardEditToolBarViewController;

// Told of each tool-bar cell the user touched, by its action code (1 to 27).
class KSVIMeterBoardEditToolBarViewControllerDelegate {
public:
    virtual ~KSVIMeterBoardEditToolBarViewControllerDelegate() = default;
    virtual void viMeterBoardEditToolBarViewController(KSVIMeterBoardEditToolBarViewController& sender,
                                                       int action) = 0;
};
