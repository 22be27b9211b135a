/*
 * Builds the composer's view from the stored message and, on sending, writes that message to the
 * outbox as a new file. Both buttons lead to send() or cancel(), and each of these ends in
 * finish(), which informs the delegate. The finished flag makes the first outcome final, so a
 * failed send also ends the composer. Fill in the message before the view loads: the summary text
 * is built once, while send() renders whatever the message holds by then.
 */
#include "platform/mail/CMailComposeViewController.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/mainloop/MainLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

namespace fs = std::filesystem;

namespace {

// Prefers the application's clock, then the main loop's, so message dates follow the clock the
// program runs on; system time is the last resort.
double nowSeconds()
{
    if (auto* app = ui::Application::current()) return app->clock().wallSeconds();
    if (auto* loop = ui::MainLoop::current()) return loop->clock().wallSeconds();
    return static_cast<double>(std::time(nullptr));
}

std::string newBoundary()
{
    std::random_device rd;
    char buf[48];
    // Five fixed characters and two groups of eight hex digits make 21, well within the buffer.
    // The underscore is not in the base64 alphabet, so no encoded body or attachment can contain
    // the boundary.
    std::snprintf(buf, sizeof buf, "=_kv_%08x%08x", rd(), rd());
    return buf;
}

}  // namespace

bool CMailComposeViewController::canSendMail(const std::string& outboxFolder)
{
    std::error_code ec;
    // The error_code overload turns a failed lookup into false instead of an exception.
    return !outboxFolder.empty() && fs::is_directory(outboxFolder, ec);
}

CMailComposeViewController::CMailComposeViewController(std::string outboxFolder) : m_outbox(std::move(outboxFolder)) {}

void CMailComposeViewController::setMessageBody(const std::string& body, bool isHTML)
{
    m_message.body = body;
    m_message.bodyIsHTML = isHTML;
}

void CMailComposeViewController::addAttachmentData(const std::string& data, const std::string& mimeType,
                                                   const std::string& fileName)
{
    m_message.attachments.push_back({data, mimeType, fileName});
}

void CMailComposeViewController::loadView()
{
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight));
    v->setBackgroundColor(ui::Color::white());
    setView(v);
    // The buttons belong to this controller's own view, so a strong pointer in their actions would
    // form a cycle and keep the controller alive.
    std::weak_ptr<CMailComposeViewController> weak =
        std::static_pointer_cast<CMailComposeViewController>(shared_from_this());
    auto bar = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, 64));
    bar->setBackgroundColor(ui::Color::gray(0.95));
    v->addSubview(bar);
    auto cancelBtn = std::make_shared<ui::Button>(ui::Rect(8, 24, 80, 36));
    cancelBtn->setTitle("Cancel");
    cancelBtn->setTitleColor(ui::Color::accent());
    cancelBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                             if (auto s = weak.lock()) s->cancel();
                         }));
    bar->addSubview(cancelBtn);
    auto sendBtn = std::make_shared<ui::Button>(ui::Rect(ui::Screen::kWidth - 88, 24, 80, 36));
    sendBtn->setTitle("Send");
    sendBtn->setTitleColor(ui::Color::accent());
    sendBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                           if (auto s = weak.lock()) s->send();
                       }));
    bar->addSubview(sendBtn);

    std::string text = "To: ";
    for (size_t i = 0; i < m_message.to.size(); ++i) text += (i ? ", " : "") + m_message.to[i];
    text += "\nSubject: " + m_message.subject;
    for (const auto& a : m_message.attachments)
        text += "\nAttachment: " + a.fileName + " (" + std::to_string(a.data.size()) + " bytes)";
    m_summary = std::make_shared<ui::Label>(ui::Rect(12, 72, ui::Screen::kWidth - 24, 200));
    m_summary->setNumberOfLines(0);
    m_summary->setText(text);
    v->addSubview(m_summary);
}

void CMailComposeViewController::send()
{
    if (m_finished) return;
    // Checked again at sending time, since the folder may have vanished while the composer was
    // open.
    if (!canSendMail(m_outbox)) return finish(kMailComposeResultFailed, ENOENT);
    // A name no earlier message has; written beside it, then renamed, so a
    // reader of the outbox never sees half a message.
    std::string path;
    // Takes the lowest free number: with mail-1 and mail-3 present the new file is mail-2. When
    // all 99999 names are taken the path stays empty and the send fails.
    for (int n = 1; n < 100000; ++n) {
        const std::string candidate = m_outbox + "/mail-" + std::to_string(n) + ".eml";
        std::error_code ec;
        if (!fs::exists(candidate, ec)) {
            path = candidate;
            break;
        }
    }
    if (path.empty()) return finish(kMailComposeResultFailed, EEXIST);
    const std::string tmp = path + ".part";
    {
        // The block closes the file before the rename. Truncating replaces any .part file left
        // under this name.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << m_message.render(nowSeconds(), newBoundary());
        // Pushes buffered bytes out before the test below; otherwise a full disk might show only
        // when the stream closes, where nobody looks.
        out.flush();
        if (!out) {
            // Read before the removal, which could change errno; EIO stands in when no code was
            // set.
            const int err = errno ? errno : EIO;
            std::error_code ec;
            fs::remove(tmp, ec);
            return finish(kMailComposeResultFailed, err);
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return finish(kMailComposeResultFailed, EIO);
    }
    // Set before finish(), so the delegate can already read sentPath() in its callback.
    m_sentPath = path;
    finish(kMailComposeResultSent, 0);
}

void CMailComposeViewController::cancel()
{
    if (m_finished) return;
    finish(kMailComposeResultCancelled, 0);
}

void CMailComposeViewController::finish(int result, int error)
{
    // Set before the delegate is called, so a send() or cancel() from within the callback returns
    // at once. If the delegate is gone, the composer ends silently.
    m_finished = true;
    if (auto d = m_delegate.lock()) d->mailComposeControllerDidFinish(*this, result, error);
}
