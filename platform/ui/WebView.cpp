/*
 * Turns simple HTML into text blocks and lays them out as labels in a scrolling column. Each load
 * ends in show(), which rebuilds the labels and the plain text from blocksOfPage's result or from
 * a lone address, and layoutSubviews later stacks them. m_blocks, m_shown and m_bullets share one
 * index and must change together.
 */
#include "platform/ui/WebView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/ui/Resources.h"

namespace ui {

namespace {

const char* const kBullet = "\xE2\x80\xA2 ";

// Works byte by byte and keeps the length, so an offset found in the lowered page is valid in the
// page itself. The unsigned char cast matters because tolower is undefined for negative values
// other than EOF.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool readFile(const std::string& path, std::string& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[16384];
    size_t n;
    out.clear();
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) {
        out.append(buf, n);
        // The last read may overshoot the limit by part of a buffer, so the text is cut back to
        // exactly kMaxPageBytes.
        if (out.size() > WebView::kMaxPageBytes) {
            out.resize(WebView::kMaxPageBytes);
            break;
        }
    }
    std::fclose(f);
    return true;
}

}  // namespace

WebView::WebView(const Rect& frame) : ScrollView(frame) { setBackgroundColor(Color::white()); }

std::vector<WebView::Block> WebView::blocksOfPage(const std::string& html) {
    std::vector<Block> blocks;
    Block cur;
    const std::string src = html.size() > kMaxPageBytes ? html.substr(0, kMaxPageBytes) : html;
    const std::string low = lower(src);  // once: pages with many scripts stay linear
    // An alias of the current block's text: clearing it in endBlock empties cur for the next
    // block.
    std::string& out = cur.text;
    size_t i = 0;
    // A line ends without the blank that stood before its break.
    auto newline = [&] {
        while (!out.empty() && out.back() == ' ') out.pop_back();
        // No break opens a block or follows another, so two br tags in a row give one line end.
        if (!out.empty() && out.back() != '\n') out += '\n';
    };
    // Paragraphs, headings and list items are blocks of their own.
    auto endBlock = [&](int nextHeading, bool nextItem) {
        while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
        // Blocks without text are dropped, but the next block's kind is set either way, so a list
        // tag directly before an item leaves no gap.
        if (!out.empty()) blocks.push_back(cur);
        out.clear();
        cur.heading = nextHeading;
        cur.item = nextItem;
    };
    while (i < src.size()) {
        const char c = src[i];
        if (c == '<') {
            const size_t end = src.find('>', i + 1);
            if (end == std::string::npos) break;  // an unfinished tag ends the page
            std::string tag = src.substr(i + 1, end - i - 1);
            const bool closing = !tag.empty() && tag[0] == '/';
            if (closing) tag.erase(0, 1);
            size_t nameEnd = 0;
            while (nameEnd < tag.size() && std::isalnum(static_cast<unsigned char>(tag[nameEnd]))) ++nameEnd;
            const std::string name = lower(tag.substr(0, nameEnd));
            i = end + 1;
            if (!closing && (name == "script" || name == "style" || name == "head")) {
                const size_t close = low.find("</" + name, i);
                // Stops at the closing tag, which the next round reads as an ordinary tag. Without
                // one, the rest of the page is skipped.
                i = close == std::string::npos ? src.size() : close;
                continue;
            }
            const bool heading = name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
            if (heading)
                endBlock(closing ? 0 : name[1] - '0', false);
            else if (name == "li")
                endBlock(0, !closing);
            else if (name == "p" || name == "ul" || name == "ol")
                endBlock(0, false);
            else if (name == "br" || name == "div" || name == "tr" || name == "title")
                newline();
            // Other tags vanish without a break, so bold text inside a word stays joined to it.
            continue;
        }
        if (c == '&') {
            const size_t semi = src.find(';', i);
            // The short reach keeps a bare ampersand from pairing with a semicolon far along the
            // text. Entities not in the list stay as written.
            if (semi != std::string::npos && semi - i <= 8) {
                const std::string e = src.substr(i + 1, semi - i - 1);
                const char* rep = e == "amp" ? "&" : e == "lt" ? "<" : e == "gt" ? ">" : e == "quot" ? "\"" : e == "#39" || e == "apos" ? "'" : e == "nbsp" ? " " : nullptr;
                if (rep) {
                    // Appended past the tag check, so a decoded "<" is text and cannot open a tag.
                    out += rep;
                    i = semi + 1;
                    continue;
                }
            }
        }
        if (c == '\n' || c == '\r' || c == '\t') {
            // Runs of white space shrink to one blank: "a", blank, newline, tab, "b" becomes "a
            // b". None is kept at the start of a block or line.
            if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
        } else if (!(c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '\n'))) {
            out += c;
        }
        ++i;
    }
    // Text after the last block tag has nothing else to close it.
    endBlock(0, false);
    return blocks;
}

std::string WebView::textOfBlocks(const std::vector<Block>& blocks) {
    std::string text;
    for (const Block& b : blocks) {
        if (!text.empty()) text += '\n';
        text += (b.item ? kBullet : "") + b.text;
    }
    return text;
}

std::string WebView::textOfPage(const std::string& html) { return textOfBlocks(blocksOfPage(html)); }

bool WebView::loadPage(const std::string& nameOrPath) {
    std::string path;
    if (nameOrPath.rfind("file://", 0) == 0)
        path = nameOrPath.substr(7);
    else if (!nameOrPath.empty() && nameOrPath[0] == '/')
        path = nameOrPath;
    else if (nameOrPath.find('/') == std::string::npos && nameOrPath != ".." && !nameOrPath.empty())
        path = Resources::path("pages/" + nameOrPath);
    std::string html;
    // An empty name, "..", or a relative name with a slash leaves path empty and is refused. On
    // failure the page and address shown before stay as they were.
    if (path.empty() || !readFile(path, html)) return false;
    m_url = nameOrPath;
    loadHTML(html);
    return true;
}

void WebView::loadHTML(const std::string& html) { show(blocksOfPage(html)); }

void WebView::loadURL(const std::string& url) {
    if (url.rfind("file://", 0) == 0) {
        loadPage(url);
        return;
    }
    m_url = url;
    show({Block{url, 0}});
}

void WebView::show(const std::vector<Block>& blocks) {
    for (const auto& l : m_blocks) l->removeFromSuperview();
    for (const auto& l : m_bullets)
        if (l) l->removeFromSuperview();
    m_blocks.clear();
    m_bullets.clear();
    m_shown = blocks;
    // The sizes and colour our pages ask for.
    const Color ink = Color::rgb255(51, 51, 51);
    for (const Block& b : blocks) {
        auto label = std::make_shared<Label>();
        label->setNumberOfLines(0);
        label->setFont(b.heading == 1 ? Font::boldSystem(20) : b.heading ? Font::boldSystem(17) : Font::system(15));
        label->setTextColor(ink);
        label->setText(b.text);
        addSubview(label);
        m_blocks.push_back(label);
        std::shared_ptr<Label> bullet;
        if (b.item) {
            bullet = std::make_shared<Label>(Rect(), "\xE2\x80\xA2");
            bullet->setFont(Font::system(15));
            bullet->setTextColor(ink);
            addSubview(bullet);
        }
        // Null is pushed for blocks that are not items, to keep the index in step with m_blocks.
        m_bullets.push_back(bullet);
    }
    m_text = textOfBlocks(blocks);
    setContentOffset({0, 0});
    setNeedsLayout();
}

void WebView::layoutSubviews() {
    // A view 320 wide leaves 288 for text, and 274 for an item's. The floor of 1 keeps the width
    // positive in a view narrower than its margins.
    const double width = std::max(1.0, bounds().width() - 2 * kPageMargin);
    double y = kPageMargin;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        // The gap is added before a block, so none trails the last. The small gap needs items on
        // both sides; a paragraph next to an item gets the full one.
        if (i > 0) y += m_shown[i].item && m_shown[i - 1].item ? kItemGap : kBlockGap;
        // An item's lines stand in from its bullet, the bullet on its first line.
        const double indent = m_shown[i].item ? kItemIndent : 0;
        const double w = std::max(1.0, width - indent);
        // The huge height leaves the label free to take as many lines as the width demands, and
        // rounding up never gives it less than it measured.
        const double h = std::ceil(m_blocks[i]->sizeThatFits({w, 1e7}).height);
        m_blocks[i]->setFrame(Rect(kPageMargin + indent, y, w, h));
        if (m_bullets[i]) {
            const double line = std::ceil(m_bullets[i]->sizeThatFits({1e7, 1e7}).height);
            m_bullets[i]->setFrame(Rect(kPageMargin, y, kItemIndent, line));
        }
        y += h;
    }
    // A short page still fills the view: with height 480 and y at 200, the content is 480 high,
    // not 216.
    setContentSize({bounds().width(), std::max(bounds().height(), y + kPageMargin)});
}

}  // namespace ui
