#pragma once

#include <memory>

#include "ui/account/KSPictureDetailController.h"

class DEZUVNotify;

// A notification with pictures: its title, the pictures in a paged strip
// and its text.
class KSMessageDetailController : public KSPictureDetailController {
public:
    KSMessageDetailController();
    // Set by the list before the page loads.
    std::shared_ptr<DEZUVNotify> msg;

protected:
    Content content() const override;
};
