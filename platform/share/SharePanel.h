#pragma once

#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace ui {

// The social-share panel. Our desktop has no share services, so a share is
// kept in an outbox folder: "share-<n>.png" (the picture) and "share-<n>.txt"
// (the text, then one line per target) for the user to take from there, and
// recorded in the application's recorder. The service key only has to be
// present; it is never written or logged.
class SharePanel {
public:
    // The path of the text file written, or "" when nothing could be written
    // (no key, no folder, a failed write).
    static std::string present(const std::string& outboxFolder, const std::string& serviceKey,
                               const std::string& text, const Image& picture,
                               const std::vector<std::string>& targets);
};

}  // namespace ui
