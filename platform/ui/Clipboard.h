#pragma once

#include <functional>
#include <string>

namespace ui {

// The desktop's clipboard of text. By itself it keeps the text in the
// process (the headless host's); the desktop host hands it its own (SDL's),
// so that what is copied in a field reaches other programs and back. The
// screens' thread only, as every view.
class Clipboard {
public:
    static Clipboard& shared();

    std::string text() const;
    void setText(const std::string& text);

    // The desktop's clipboard, until reset() (empty functions: the process's own).
    void use(std::function<std::string()> read, std::function<void(const std::string&)> write);
    void reset();

private:
    std::string m_text;
    std::function<std::string()> m_read;
    std::function<void(const std::string&)> m_write;
};

}  // namespace ui
