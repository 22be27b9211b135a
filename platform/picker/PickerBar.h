#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/mainloop/Owner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace ui {

// The bar of the picture chooser and the cropper: under the status bar a
// title and up to two text buttons, one at each end.
class PickerBar : public View {
public:
    static constexpr double kHeight = 64;
    static constexpr double kButtonWidth = 80;

    explicit PickerBar(double width);

    // A button with the text at the left or the right end; the action is
    // skipped when its owner has gone.
    void setLeftButton(const std::string& text, Owner owner, std::function<void()> action);
    void setRightButton(const std::string& text, Owner owner, std::function<void()> action);

    const std::shared_ptr<Label>& titleLabel() const { return m_title; }
    const std::shared_ptr<Button>& leftButton() const { return m_left; }
    const std::shared_ptr<Button>& rightButton() const { return m_right; }

private:
    static void setUp(Button& b, const std::string& text, Owner owner, std::function<void()> action);

    std::shared_ptr<Label> m_title;
    std::shared_ptr<Button> m_left;
    std::shared_ptr<Button> m_right;
};

}  // namespace ui
