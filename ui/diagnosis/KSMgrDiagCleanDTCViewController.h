#pragma once

#include <memory>

#include "client/facade/DEZUVDiagDelegate.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

// The diagnosis tab's page that clears the car's stored trouble codes: one
// button; a wait view while the facade clears. A page that goes while a
// clear runs ends it, so the result finds no page.
class KSMgrDiagCleanDTCViewController : public ui::ViewController, public DEZUVDiagDelegate {
public:
    ~KSMgrDiagCleanDTCViewController() override;

    std::shared_ptr<ui::Button> clearButton;
    std::shared_ptr<ui::View> waitView;
    std::shared_ptr<ui::ActivityIndicator> waitIndicatorView;

    void loadView() override;
    void onClearBtnClick();
    void onFinished(int result, const _DEZUVUuid_t& reportID) override;

    bool isClearing() const { return m_clearing; }

private:
    bool m_clearing = false;
};
