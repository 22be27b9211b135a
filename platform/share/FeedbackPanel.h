#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

namespace ui {

// The user-feedback component's screen: a form with one entry per field the
// caller asks for (the first, the remark, a text box; the others single
// lines), Cancel and Send. Our desktop has no feedback service, so Send keeps
// the form in the outbox folder, "feedback-<n>.txt" with one "<field>: <text>"
// line per field, says where on screen and closes the form; a Send while the
// first field (the remark) is blank keeps nothing, says what is missing and
// leaves the form open; Cancel closes it
// and keeps nothing. The application key only has to be present; it is never
// written or logged. A form shown in a navigation controller takes itself off
// it when it closes.
class FeedbackPanel : public ViewController {
public:
    static constexpr double kBarHeight = 64;

    FeedbackPanel(std::string outboxFolder, std::string appKey, std::vector<std::string> fields);

    // Called once when the form closes: the path kept, or "" on Cancel.
    void setOnFinish(std::function<void(const std::string&)> fn) { m_onFinish = std::move(fn); }

    void loadView() override;

    std::shared_ptr<Button> cancelButton() const { return m_cancel; }
    std::shared_ptr<Button> sendButton() const { return m_send; }
    // The entry of field i: a TextView for the first, else a TextField.
    std::shared_ptr<View> entry(size_t i) const { return i < m_entries.size() ? m_entries[i] : nullptr; }

    // The form as Send keeps it: the path written, or "" when nothing could
    // be written (no key, no folder, a failed write). values[i] answers
    // fields[i]; a missing value is empty.
    static std::string keep(const std::string& outboxFolder, const std::string& appKey,
                            const std::vector<std::string>& fields, const std::vector<std::string>& values);

private:
    void send();
    void cancel();
    void finish(const std::string& path);
    std::string valueOf(size_t i) const;

    std::string m_outbox;
    std::string m_appKey;
    std::vector<std::string> m_fields;
    std::function<void(const std::string&)> m_onFinish;
    bool m_finished = false;
    std::shared_ptr<Button> m_cancel;
    std::shared_ptr<Button> m_send;
    std::vector<std::shared_ptr<View>> m_entries;
};

}  // namespace ui
