/*
 * Declares a form table that shows a profile it does not own and writes checked texts back into
 * it, while its page keeps the profile alive and saves it.
 */
#pragma once

#include <memory>

#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "platform/ui/ImageView.h"
#include "ui/account/KSFormTableController.h"

// Declared, not included: KSUserEditController.h includes this header, so including it here would
// be circular.
class KSUserEditController;

// The profile's rows: portrait (0), nick name, e-mail, telephone, the
// password change (5) and logout (7).
class KSUserEditTableController : public KSFormTableController {
public:
    std::weak_ptr<KSUserEditController> parentController;
    std::weak_ptr<DEZUVUserSecondaryInfo> userInfo;

    std::shared_ptr<ui::ImageView> protraitImageView;
    std::shared_ptr<ui::TextField> nickNameTextField;
    std::shared_ptr<ui::TextField> emailTextField;
    std::shared_ptr<ui::TextField> telTextField;

    void viewDidLoad() override;
    void updateDataToUI();
    std::optional<std::string> updateDataToData() override;
    void didSelectRow(int row) override;

protected:
    void buildRows() override;
};
