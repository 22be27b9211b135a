#pragma once

#include <memory>

#include "ui/account/KSPictureDetailController.h"

class DEZUVNotify;

// A notification without pictures: its title and its text.
class KSMessageDetailNoPicViewController : public KSPictureDetailController {
public:
    KSMessageDetailNoPicViewController();
    // Set by the list before the page loads.
    std::shared_ptr<DEZUVNotify> msg;

protected:
    Content content() const override;
};
