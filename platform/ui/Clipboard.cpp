/*
 * Keeps one process-wide text clipboard whose reads and writes each go to an installed function
 * when there is one, and otherwise to a string held here.
 */
#include "platform/ui/Clipboard.h"

namespace ui {

Clipboard& Clipboard::shared() {
    static Clipboard clipboard;
    return clipboard;
}

std::string Clipboard::text() const { return m_read ? m_read() : m_text; }

void Clipboard::setText(const std::string& text) {
    if (m_write)
        m_write(text);
    else
        m_text = text;
}

void Clipboard::use(std::function<std::string()> read, std::function<void(const std::string&)> write) {
    m_read = std::move(read);
    m_write = std::move(write);
}

void Clipboard::reset() {
    m_read = nullptr;
    m_write = nullptr;
}

}  // namespace ui
