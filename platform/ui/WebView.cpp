#include "platform/ui/WebView.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/ui/Resources.h"

namespace ui {

namespace {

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
        if (out.size() > WebView::kMaxPageBytes) {
            out.resize(WebView::kMaxPageBytes);
            break;
        }
    }
    std::fclose(f);
    return true;
}

}  // namespace

WebView::WebView(const Rect& frame) : ScrollView(frame) {
    setBackgroundColor(Color::white());
    m_textView = std::make_shared<TextView>();
    m_textView->setEditable(false);
}

std::string WebView::textOfPage(const std::string& html) {
    std::string out;
    const std::string src = html.size() > kMaxPageBytes ? html.substr(0, kMaxPageBytes) : html;
    const std::string low = lower(src);  // once: pages with many scripts stay linear
    size_t i = 0;
    auto newline = [&] {
        if (!out.empty() && out.back() != '\n') out += '\n';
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
                i = close == std::string::npos ? src.size() : close;
                continue;
            }
            if (name == "br" || name == "p" || name == "div" || name == "li" || name == "tr" || name == "title" ||
                (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6'))
                newline();
            continue;
        }
        if (c == '&') {
            const size_t semi = src.find(';', i);
            if (semi != std::string::npos && semi - i <= 8) {
                const std::string e = src.substr(i + 1, semi - i - 1);
                const char* rep = e == "amp" ? "&" : e == "lt" ? "<" : e == "gt" ? ">" : e == "quot" ? "\"" : e == "#39" || e == "apos" ? "'" : e == "nbsp" ? " " : nullptr;
                if (rep) {
                    out += rep;
                    i = semi + 1;
                    continue;
                }
            }
        }
        if (c == '\n' || c == '\r' || c == '\t') {
            if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
        } else if (!(c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '\n'))) {
            out += c;
        }
        ++i;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
    return out;
}

bool WebView::loadPage(const std::string& nameOrPath) {
    std::string path;
    if (nameOrPath.rfind("file://", 0) == 0)
        path = nameOrPath.substr(7);
    else if (!nameOrPath.empty() && nameOrPath[0] == '/')
        path = nameOrPath;
    else if (nameOrPath.find('/') == std::string::npos && nameOrPath != ".." && !nameOrPath.empty())
        path = Resources::path("pages/" + nameOrPath);
    std::string html;
    if (path.empty() || !readFile(path, html)) return false;
    m_url = nameOrPath;
    loadHTML(html);
    return true;
}

void WebView::loadHTML(const std::string& html) {
    m_textView->setText(textOfPage(html));
    setNeedsLayout();
}

void WebView::loadURL(const std::string& url) {
    if (url.rfind("file://", 0) == 0) {
        loadPage(url);
        return;
    }
    m_url = url;
    m_textView->setText(url);
    setNeedsLayout();
}

void WebView::layoutSubviews() {
    if (m_textView->superview().get() != this) addSubview(m_textView);
    m_textView->setFrame(Rect(0, 0, bounds().width(), std::max(bounds().height(), 1.0)));
    const double h = std::max(bounds().height(), m_textView->contentHeight());
    m_textView->setFrame(Rect(0, 0, bounds().width(), h));
    setContentSize({bounds().width(), h});
}

}  // namespace ui
