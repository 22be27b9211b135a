#pragma once

#include <memory>

#include "ui/account/KSPictureDetailController.h"

class OLIOSSPBulletin;

// One bulletin: its title, its pictures in a paged strip and its text.
class KSServiceMsgDetailController : public KSPictureDetailController {
public:
    KSServiceMsgDetailController();
    // Set by the list before the page loads.
    std::shared_ptr<OLIOSSPBulletin> bulletin;

protected:
    Content content() const override;
};
