#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/Image.h"

namespace ui {

// The social-share panel: a sheet over the window that lists the share
// targets, then Cancel. Our desktop has no share services, so a chosen target
// keeps the share in an outbox folder: "share-<n>.png" (the picture) and
// "share-<n>.txt" (the text, then the target) for the user to take from
// there, records it in the application's recorder and says on screen where it
// was kept (or that it could not be). Cancel keeps nothing. The service key
// only has to be present; it is never written or logged.
class SharePanel {
public:
    // Shows the panel in the current application; null when there is none.
    static std::shared_ptr<ActionSheet> present(const std::string& outboxFolder, const std::string& serviceKey,
                                                const std::string& text, const Image& picture,
                                                const std::vector<std::string>& targets);

    // What a chosen target does: the path of the text file written, or ""
    // when nothing could be written (no key, no folder, a failed write).
    static std::string keep(const std::string& outboxFolder, const std::string& serviceKey, const std::string& text,
                            const Image& picture, const std::vector<std::string>& targets);

    // The name the panel shows for a target ("sina", "wxsession",
    // "wxtimeline", "wxfavorite", "qq"); an unknown target shows as given.
    static std::string targetName(const std::string& target);
};

}  // namespace ui
