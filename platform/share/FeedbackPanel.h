#pragma once

#include <string>
#include <vector>

namespace ui {

// The user-feedback component's screen. Our desktop has no feedback
// service, so opening it leaves a small form in the outbox folder:
// "feedback-<n>.txt" with one "<field>: " line per field the caller asks
// for, for the user to fill in and send from there. The application key
// only has to be present; it is never written or logged.
class FeedbackPanel {
public:
    // The path of the form written, or "" when nothing could be written (no
    // key, no folder, a failed write).
    static std::string present(const std::string& outboxFolder, const std::string& appKey,
                               const std::vector<std::string>& fields);
};

}  // namespace ui
