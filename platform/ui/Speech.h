#pragma once

#include <deque>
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
    // Queued after what is still being spoken; wordsPerMinute 0 keeps the engine's rate.
    void speak(const std::string& text, const std::string& language = "zh", int wordsPerMinute = 0);
    // Ends the current text and empties the queue at once.
    void stop();
    // The texts handed over since the last stop, oldest first (the newest
    // kQueueKept only): what is queued or being spoken, as the hosts see it.
    const std::deque<std::string>& queued() const { return m_queued; }
    static constexpr size_t kQueueKept = 64;
    bool speaking() const;

private:
    Speech() = default;
    bool m_audible = false;
    bool m_started = false;
    bool m_available = false;
    std::deque<std::string> m_queued;
};

}  // namespace ui
