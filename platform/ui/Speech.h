#pragma once

#include <memory>
#include <string>

namespace ui {

// Speaks texts. The engine is espeak-ng when it can start, else the texts are
// only recorded (and always recorded for the hosts).
class Speech {
public:
    static Speech& shared();
    // false: record only (the test host), true: speak through espeak-ng when available.
    void setAudible(bool on);
    void speak(const std::string& text, const std::string& language = "zh");
    void stop();
    bool speaking() const;

private:
    Speech() = default;
    bool m_audible = false;
    bool m_started = false;
    bool m_available = false;
};

}  // namespace ui
