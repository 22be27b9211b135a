/*
 * Checks that mail messages are rendered as MIME text and that the composer writes them into an
 * outbox folder. The message tests render with a fixed time and boundary, split the text with
 * Lines() and turn the attachment back into bytes with Unbase64(). The composer test takes one
 * folder from missing to existing and checks the result its delegate hears in each state.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/mail/CMailComposeViewController.h"

namespace fs = std::filesystem;

namespace {

// Drops the line breaks, decodes with EVP_DecodeBlock and cuts the padding. That call counts the
// zero bytes made from = signs as data, so YWI= gives 3, and its one = brings that down to the 2
// bytes of ab. A bad character or a length that is no multiple of 4 makes it negative, and the
// caller gets a marker text.
std::string Unbase64(const std::string& text)
{
    std::string clean;
    for (char c : text)
        if (c != '\r' && c != '\n') clean += c;
    std::string out(clean.size(), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0) return "<bad>";
    size_t pad = 0;
    while (pad < clean.size() && clean[clean.size() - 1 - pad] == '=') ++pad;
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

// Only CRLF ends a line. Text after the last CRLF counts as a line too, but a final CRLF adds no
// empty one.
std::vector<std::string> Lines(const std::string& s)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < s.size()) {
        size_t e = s.find("\r\n", at);
        if (e == std::string::npos) e = s.size();
        out.push_back(s.substr(at, e - at));
        at = e + 2;
    }
    return out;
}

TEST(MimeMessage, HeadersStayOnTheirLinesAndPartsDecodeBack)
{
    CMimeMessage m;
    m.to = {"logs@example.invalid", "evil@example.invalid\r\nBcc: x@example.invalid"};
    m.subject = "Adapter log\nX-Injected: yes";
    m.body = "<font color='red'></font>";
    m.bodyIsHTML = true;
    std::string zip(1000, '\0');
    // The bytes run through 0 to 255 more than three times, so nulls, CR and LF are among them.
    for (size_t i = 0; i < zip.size(); ++i) zip[i] = static_cast<char>(i);
    m.attachments.push_back({zip, "application/zip", "device_log.zip"});
    const std::string text = m.render(0, "=_b");

    const auto lines = Lines(text);
    for (const auto& l : lines) {
        // rfind at position 0 matches only the start of a line, so the injected text may stay
        // within the value of another header.
        EXPECT_EQ(l.rfind("Bcc:", 0), std::string::npos);
        EXPECT_EQ(l.rfind("X-Injected:", 0), std::string::npos);
        EXPECT_LE(l.size(), 998u);
    }
    EXPECT_NE(text.find("Date: Thu, 01 Jan 1970 00:00:00 +0000\r\n"), std::string::npos);
    EXPECT_NE(text.find("Content-Type: text/html; charset=UTF-8"), std::string::npos);
    EXPECT_NE(text.find("Content-Type: application/zip; name=\"device_log.zip\""), std::string::npos);
    EXPECT_NE(text.find("Content-Disposition: attachment; filename=\"device_log.zip\""), std::string::npos);
    // 7 characters of closing boundary and 2 of CRLF.
    EXPECT_EQ(text.substr(text.size() - 9), "--=_b--\r\n");

    // The attachment's part decodes to its bytes.
    const size_t head = text.find("filename=\"device_log.zip\"\r\n\r\n");
    ASSERT_NE(head, std::string::npos);
    const size_t start = text.find("\r\n\r\n", head) + 4;
    // The base64 alphabet has no - or _, so the search cannot stop inside the data.
    const size_t end = text.find("--=_b--", start);
    EXPECT_TRUE(Unbase64(text.substr(start, end - start)) == zip);
    // A subject beyond ASCII is an encoded word.
    m.subject = "Fahrtenbuch \xc3\xa4";
    EXPECT_NE(m.render(0, "=_b").find("Subject: =?UTF-8?B?"), std::string::npos);
}

TEST(MimeMessage, Base64LinesHoldWholeGroups)
{
    const std::string data(200, 'a');
    // 200 bytes make 67 groups of 4, or 268 characters, so the text has to be broken into lines.
    for (const auto& l : Lines(CMimeMessage::base64(data))) EXPECT_LE(l.size(), 76u);
    EXPECT_EQ(Unbase64(CMimeMessage::base64(data)), data);
    EXPECT_EQ(CMimeMessage::base64(""), "");
    EXPECT_EQ(CMimeMessage::base64("ab\xc3\xa4", 0), "YWLDpA==");
}

struct Finish : IMailComposeDelegate {
    std::vector<std::pair<int, int>> results;
    void mailComposeControllerDidFinish(CMailComposeViewController&, int result, int error) override
    {
        results.emplace_back(result, error);
    }
};

TEST(MailComposer, SendsIntoTheOutboxOnlyWhileItExistsAndFinishesOnce)
{
    const fs::path outbox = fs::temp_directory_path() / ("kv_outbox_" + std::to_string(::getpid()));
    fs::remove_all(outbox);
    EXPECT_FALSE(CMailComposeViewController::canSendMail(outbox.string()));
    EXPECT_FALSE(CMailComposeViewController::canSendMail(""));
    auto finish = std::make_shared<Finish>();
    {
        auto c = std::make_shared<CMailComposeViewController>(outbox.string());
        c->setMailComposeDelegate(finish);
        c->send();
        EXPECT_EQ(finish->results, (std::vector<std::pair<int, int>>{{kMailComposeResultFailed, ENOENT}}));
    }
    fs::create_directories(outbox);
    EXPECT_TRUE(CMailComposeViewController::canSendMail(outbox.string()));
    finish->results.clear();
    std::string first;
    for (int i = 0; i < 2; ++i) {
        auto c = std::make_shared<CMailComposeViewController>(outbox.string());
        c->setMailComposeDelegate(finish);
        c->setSubject("Adapter log");
        c->setToRecipients({"logs@example.invalid"});
        c->addAttachmentData("PK", "application/zip", "device_log.zip");
        c->view();
        c->send();
        // The first send() settles the outcome; this one and the cancel() must add neither a
        // result nor a file.
        c->send();
        c->cancel();
        ASSERT_FALSE(c->sentPath().empty());
        // first is empty in the first round, so the comparison counts in the second, where a
        // reused name would replace the first mail.
        EXPECT_NE(c->sentPath(), first);
        first = c->sentPath();
        std::ifstream in(c->sentPath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_NE(s.str().find("To: logs@example.invalid\r\n"), std::string::npos);
    }
    EXPECT_EQ(finish->results, (std::vector<std::pair<int, int>>{{kMailComposeResultSent, 0}, {kMailComposeResultSent, 0}}));
    int files = 0;
    for (const auto& e : fs::directory_iterator(outbox)) files += e.path().extension() == ".eml";
    EXPECT_EQ(files, 2);
    auto c = std::make_shared<CMailComposeViewController>(outbox.string());
    c->setMailComposeDelegate(finish);
    c->cancel();
    EXPECT_EQ(finish->results.back(), std::make_pair(int(kMailComposeResultCancelled), 0));
    fs::remove_all(outbox);
}

}  // namespace
