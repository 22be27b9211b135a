#pragma once

#include <string>

namespace ui {

// Plays the short sounds of the resources ("sounds/<name>.wav") through SDL
// audio when audible; always records the name.
class SystemSound {
public:
    static SystemSound& shared();
    void setAudible(bool on) { m_audible = on; }
    // False when no such sound exists.
    bool play(const std::string& name);
    static bool exists(const std::string& name);

private:
    SystemSound() = default;
    bool m_audible = false;
    unsigned m_device = 0;
};

}  // namespace ui
