#pragma once

// Marks a controller that takes no toasts and no encourage panels (the
// full-screen board): the short toast still shows on it.
class KSNoticeOptOut {
public:
    virtual ~KSNoticeOptOut() = default;
    bool optsOutOfNotices() const { return m_optOut; }
    void setOptsOutOfNotices(bool on) { m_optOut = on; }

private:
    bool m_optOut = true;
};
