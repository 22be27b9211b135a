#pragma once

#include <memory>

#include "platform/mainloop/Timer.h"
#include "platform/ui/View.h"

namespace ui {

// Twelve spokes turning while animating (a step every twelfth of a second
// on the main loop); hidden when stopped unless told otherwise.
class ActivityIndicator : public View {
public:
    enum class Style { White, WhiteLarge, Gray };
    explicit ActivityIndicator(Style style = Style::White, const Rect& frame = {});
    ~ActivityIndicator() override;

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_timer != nullptr; }
    void setHidesWhenStopped(bool on);
    int phase() const { return m_phase; }
    void draw(Canvas& c) override;

private:
    Style m_style;
    bool m_hidesWhenStopped = true;
    int m_phase = 0;
    std::shared_ptr<Timer> m_timer;
};

}  // namespace ui
