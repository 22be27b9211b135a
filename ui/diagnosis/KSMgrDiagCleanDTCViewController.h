#pragma once

#include <memory>

#include "client/facade/DEZUVDiagDelegate.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

// The diagnosis tab's page that clears the car's stored trouble codes: one
// button, which first asks (clearing also erases the freeze frame data and
// resets the readiness monitors, and cannot be undone); a wait view over the
// whole page while the facade clears, which takes every tap, so a second tap
// of a double tap starts nothing and shows nothing. A page that goes while a
// clear runs ends it, so the result finds no page.
class KSMgrDiagCleanDTCViewController : public ui::ViewController, public DEZUVDiagDelegate {
public:
    ~KSMgrDiagCleanDTCViewController() override;

    std::shared_ptr<ui::Button> clearButton;
    std::shared_ptr<ui::View> waitView;
    std::shared_ptr<ui::ActivityIndicator> waitIndicatorView;

    void loadView() override;
    // The clear button: the checks that need no answer, then the question.
    void onClearBtnClick();
    void onFinished(int result, const _DEZUVUuid_t& reportID) override;

    bool isClearing() const { return m_clearing; }
    // The question on screen, while it waits for its answer.
    std::shared_ptr<ui::AlertView> confirmAlert() const { return m_confirm.lock(); }

private:
    // Both checks of the button, alerting the first failure.
    bool canClear();
    // OK to the question: the checks again (the car may have gone meanwhile), then the clear.
    void beginClear();

    bool m_clearing = false;
    std::weak_ptr<ui::AlertView> m_confirm;
};
