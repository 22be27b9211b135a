#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace ui {

// Shows the text of a page. Local pages (a resource page name, or a path)
// are read and their markup dropped; remote addresses are shown, not fetched.
// Paragraphs, lists and headings stand apart as a browser sets them, the
// headings in bold, all within the page's margins.
class WebView : public ScrollView {
public:
    // Pages beyond this are not read.
    static constexpr size_t kMaxPageBytes = 1u << 20;
    // The text stands this far from every edge of the view, as a page's
    // margins keep it off a browser's edges.
    static constexpr double kPageMargin = 16;
    // The room between two blocks.
    static constexpr double kBlockGap = 10;

    // The room between two items of a list.
    static constexpr double kItemGap = 4;
    // How far a list item's text stands in from its bullet.
    static constexpr double kItemIndent = 14;

    // A block of a page's text: a paragraph, an item of a list, or a heading
    // of level 1 to 6.
    struct Block {
        std::string text;
        int heading = 0;  // 0: not a heading
        bool item = false;
        bool operator==(const Block&) const = default;
    };

    explicit WebView(const Rect& frame = {});
    // "help.htm" names a page of the resources; "file://..." or "/..." a file.
    bool loadPage(const std::string& nameOrPath);
    void loadHTML(const std::string& html);
    // http(s) and other addresses: remembered and shown.
    void loadURL(const std::string& url);
    const std::string& url() const { return m_url; }
    // The page's readable text, as textOfPage gives it.
    const std::string& text() const { return m_text; }

    // The blocks of a page: tags dropped, scripts and styles left out, the
    // common entities decoded, lines broken where the page breaks them.
    static std::vector<Block> blocksOfPage(const std::string& html);
    // Their text, each block on lines of its own, a list's items behind a
    // bullet.
    static std::string textOfPage(const std::string& html);
    static std::string textOfBlocks(const std::vector<Block>& blocks);

    void layoutSubviews() override;

private:
    void show(const std::vector<Block>& blocks);
    std::vector<std::shared_ptr<Label>> m_blocks;
    std::vector<Block> m_shown;
    std::vector<std::shared_ptr<Label>> m_bullets;  // one for each item, else null
    std::string m_text;
    std::string m_url;
};

}  // namespace ui
