/*
 * Builds a feedback form from a list of field names and writes the filled form to a numbered text
 * file. Loading the view makes one entry per field, in the same order, and sending reads them back
 * by index. A blank first field or a failed write raises an alert and leaves the form open. A kept
 * form and a cancelled one both end in the same closing step, which runs once, leaves the
 * navigation controller and then reports the path.
 */
#include "platform/share/FeedbackPanel.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {

// A field's name as the form titles it: "remark" reads "Remark".
std::string titleOf(const std::string& field) {
    std::string t = field;
    // Only a small ASCII letter is raised; an empty name, or one starting with another byte, comes
    // back as it is.
    if (!t.empty() && t[0] >= 'a' && t[0] <= 'z') t[0] = static_cast<char>(t[0] - 'a' + 'A');
    return t;
}

// One line per field: the lines after a value's first go indented, so that
// every "<field>: " starts a line of its own.
std::string oneEntry(const std::string& value) {
    std::string out;
    for (char c : value) {
        out += c;
        if (c == '\n') out += "  ";
    }
    return out;
}

// Nothing but spaces, tabs and line ends.
bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

FeedbackPanel::FeedbackPanel(std::string outboxFolder, std::string appKey, std::vector<std::string> fields)
    : m_outbox(std::move(outboxFolder)), m_appKey(std::move(appKey)), m_fields(std::move(fields)) {}

std::string FeedbackPanel::keep(const std::string& outboxFolder, const std::string& appKey,
                                const std::vector<std::string>& fields, const std::vector<std::string>& values) {
    if (appKey.empty() || outboxFolder.empty()) return {};
    namespace fs = std::filesystem;
    // The error code picks the overloads that do not throw, so a file system error ends in an
    // empty result instead of an exception.
    std::error_code ec;
    fs::create_directories(outboxFolder, ec);
    // This check decides, not the result of the creation, which is also false when the folder was
    // already there.
    if (!fs::is_directory(outboxFolder, ec)) return {};
    // The first free number, so that earlier forms stay.
    int n = 1;
    while (fs::exists(fs::path(outboxFolder) / ("feedback-" + std::to_string(n) + ".txt"), ec) && n < 1000000) ++n;
    const std::string path = (fs::path(outboxFolder) / ("feedback-" + std::to_string(n) + ".txt")).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return {};
    out << "Feedback\n";
    // The field names set the number of entries: values beyond them are ignored.
    for (size_t i = 0; i < fields.size(); ++i)
        out << fields[i] << ": " << oneEntry(i < values.size() ? values[i] : std::string()) << "\n";
    // Flushing brings a late write error, such as a full disk, to light before the path is
    // reported as kept. The half-written file is then removed, which also frees its number.
    if (!out.flush()) {
        out.close();
        fs::remove(path, ec);
        return {};
    }
    return path;
}

void FeedbackPanel::loadView() {
    const double w = Screen::kWidth;
    auto v = std::make_shared<View>(Rect(0, 0, w, Screen::kHeight));
    v->setBackgroundColor(Color::white());
    setView(v);
    // Taking this pointer needs the form to be held by a shared_ptr already. The button actions
    // capture it weakly, because the form owns the buttons and a strong capture would keep both
    // alive for good.
    std::weak_ptr<FeedbackPanel> weak = std::static_pointer_cast<FeedbackPanel>(shared_from_this());

    auto bar = std::make_shared<View>(Rect(0, 0, w, kBarHeight));
    bar->setBackgroundColor(Color::gray(0.95));
    v->addSubview(bar);
    auto title = std::make_shared<Label>(Rect(90, 24, w - 180, 36));
    title->setText("Feedback");
    title->setFont(Font::boldSystem(17));
    title->setAlignment(TextAlignment::Center);
    bar->addSubview(title);
    m_cancel = std::make_shared<Button>(Rect(8, 24, 80, 36));
    m_cancel->setTitle("Cancel");
    m_cancel->setTitleColor(Color::accent());
    m_cancel->addAction(ControlEvent::TouchUpInside, Action(weak, [weak] {
                            if (auto s = weak.lock()) s->cancel();
                        }));
    bar->addSubview(m_cancel);
    m_send = std::make_shared<Button>(Rect(w - 88, 24, 80, 36));
    m_send->setTitle("Send");
    m_send->setTitleColor(Color::accent());
    // Return in the contact line sends, as Send does.
    m_send->setReturnDefault(true);
    m_send->addAction(ControlEvent::TouchUpInside, Action(weak, [weak] {
                          if (auto s = weak.lock()) s->send();
                      }));
    bar->addSubview(m_send);

    // y runs down the form as entries are added. With the 64-point bar the first label is at 76,
    // its text box at 102 to 252, and the second label at 266.
    double y = kBarHeight + 12;
    // Entry i must belong to field i, so a second load starts from an empty list instead of
    // appending to the old one.
    m_entries.clear();
    for (size_t i = 0; i < m_fields.size(); ++i) {
        auto label = std::make_shared<Label>(Rect(12, y, w - 24, 22));
        label->setText(titleOf(m_fields[i]));
        label->setFont(Font::system(15));
        v->addSubview(label);
        y += 26;
        std::shared_ptr<View> entry;
        if (i == 0) {
            auto box = std::make_shared<TextView>(Rect(12, y, w - 24, 150));
            box->setFont(Font::system(15));
            box->setEditable(true);
            entry = box;
            y += 150;
        } else {
            auto line = std::make_shared<TextField>(Rect(12, y, w - 24, 36));
            line->setBordered(true);
            line->setFont(Font::system(15));
            entry = line;
            y += 36;
        }
        entry->setBorder(1, Color::gray(0.8));
        v->addSubview(entry);
        m_entries.push_back(entry);
        y += 14;
    }
    auto note = std::make_shared<Label>(Rect(12, y, w - 24, 44));
    note->setText("Send keeps the feedback in the outbox folder.");
    note->setFont(Font::system(13));
    note->setTextColor(Color::gray(0.45));
    note->setNumberOfLines(2);
    v->addSubview(note);
}

// Entries are stored as plain views, so the cast finds out which kind this one is. Before the view
// is loaded there are no entries, and the value is empty.
std::string FeedbackPanel::valueOf(size_t i) const {
    if (i >= m_entries.size()) return {};
    if (auto box = std::dynamic_pointer_cast<TextView>(m_entries[i])) return box->text();
    if (auto line = std::dynamic_pointer_cast<TextField>(m_entries[i])) return line->textOrEmpty();
    return {};
}

void FeedbackPanel::send() {
    if (m_finished) return;
    std::vector<std::string> values;
    for (size_t i = 0; i < m_fields.size(); ++i) values.push_back(valueOf(i));
    // A form without its remark says nothing: it is not kept, and the person
    // is told what it lacks, with what was typed left in place.
    if (!m_fields.empty() && blank(values[0])) {
        auto alert = std::make_shared<AlertView>("Feedback not sent",
                                                 "Write a " + m_fields[0] + " before sending.",
                                                 std::vector<std::string>{"OK"});
        alert->show();
        return;
    }
    const std::string path = keep(m_outbox, m_appKey, m_fields, values);
    if (path.empty()) {
        // The form stays with what was typed; the person may try again.
        auto alert = std::make_shared<AlertView>("Feedback not sent", "It could not be kept in the outbox.",
                                                 std::vector<std::string>{"OK"});
        alert->show();
        return;
    }
    auto alert = std::make_shared<AlertView>("Feedback sent", "Kept in " + path, std::vector<std::string>{"OK"});
    alert->show();
    // Reached only after the file was written, so a path given to the finish callback is that of a
    // kept form.
    finish(path);
}

void FeedbackPanel::cancel() {
    if (m_finished) return;
    finish({});
}

void FeedbackPanel::finish(const std::string& path) {
    // Set before anything else, so that a send or cancel arriving during the pop or from the
    // callback does nothing.
    m_finished = true;
    // Holds the form until the callback has run, since the pop may drop the last other reference
    // to it.
    auto me = shared_from_this();
    // Popping removes whatever is on top, so it is done only when that is this form.
    if (auto nav = navigationController(); nav && nav->topViewController() == me) nav->popViewController(true);
    if (m_onFinish) m_onFinish(path);
}

}  // namespace ui
