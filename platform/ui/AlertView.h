#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mainloop/Owner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace ui {

// A modal box over a dimmed screen: a title, a message and buttons. Button 0
// is the first one given (the cancel button of the two-button confirmations).
// The handler gets the index of the button; it is skipped when its owner is gone.
class AlertView : public View {
public:
    AlertView(std::string title, std::string message, std::vector<std::string> buttons);

    const std::string& title() const { return m_title; }
    const std::string& message() const { return m_message; }
    const std::vector<std::string>& buttonTitles() const { return m_buttons; }
    void setHandler(std::function<void(int)> fn, Owner owner = {});

    // Over everything in the current application's window.
    void show();
    void dismiss(int buttonIndex);
    bool visible() const { return m_visible; }
    // What Return and Escape press (-1: none). An alert's default is its last
    // button (the OK of a confirmation, the only button of a notice), its
    // cancel its first (the way out of a confirmation; a notice's only
    // button). A sheet's rows are choices alike, with no default; its cancel
    // is its last row.
    int defaultButtonIndex() const;
    int cancelButtonIndex() const;
    // An action sheet (its rows stacked along the bottom).
    bool isSheet() const { return m_sheet; }
    // The buttons as drawn, in the order given.
    const std::vector<std::shared_ptr<Button>>& buttonViews() const { return m_buttonViews; }

    void layoutSubviews() override;

protected:
    // Action sheets: the buttons stacked in a panel along the bottom.
    void setSheetStyle(bool on) { m_sheet = on; }

private:
    void build();
    void layoutSheet();
    bool m_sheet = false;

    std::string m_title;
    std::string m_message;
    std::vector<std::string> m_buttons;
    std::function<void(int)> m_handler;
    Owner m_owner;
    bool m_visible = false;
    bool m_built = false;
    std::shared_ptr<View> m_box;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<Label> m_messageLabel;
    std::vector<std::shared_ptr<Button>> m_buttonViews;
};

}  // namespace ui
