#pragma once

#include <string>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"

namespace ui {

// Shows the text of a page. Local pages (a resource page name, or a path)
// are read and their markup dropped; remote addresses are shown, not fetched.
class WebView : public ScrollView {
public:
    // Pages beyond this are not read.
    static constexpr size_t kMaxPageBytes = 1u << 20;

    explicit WebView(const Rect& frame = {});
    // "help.htm" names a page of the resources; "file://..." or "/..." a file.
    bool loadPage(const std::string& nameOrPath);
    void loadHTML(const std::string& html);
    // http(s) and other addresses: remembered and shown.
    void loadURL(const std::string& url);
    const std::string& url() const { return m_url; }
    const std::string& text() const { return m_textView->text(); }

    // The readable text of a page: tags dropped, blocks on lines of their own,
    // scripts and styles left out, the common entities decoded.
    static std::string textOfPage(const std::string& html);

    void layoutSubviews() override;

private:
    std::shared_ptr<TextView> m_textView;
    std::string m_url;
};

}  // namespace ui
