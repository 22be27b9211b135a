/*
 * Renders a message as one multipart text: headers, then the body part, then one part per
 * attachment, each opened by the boundary line. Caller-supplied header values pass through
 * oneLine(), directly or by way of quoted(), before they are joined to the text. Body and
 * attachment data go through base64(), whose output ends in CRLF, so the next boundary starts on a
 * fresh line.
 */
#include "platform/mail/CMimeMessage.h"

#include <openssl/evp.h>

#include <algorithm>
#include <ctime>

namespace {

// Control characters, DEL and all bytes from 0x80 up fail, so any multi-byte UTF-8 character does
// too. An empty string passes.
bool isPlainAscii(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7f;
    });
}

// A quoted-string parameter: quotes and backslashes escaped.
std::string quoted(const std::string& s)
{
    std::string out = "\"";
    // For example, a"b\c comes out as "a\"b\\c", outer quotes included.
    for (char c : CMimeMessage::oneLine(s)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Fractions of a second are cut off, and UTC explains the fixed +0000. The name tables keep the
// English words whatever the locale. A date of 0 gives "Thu, 01 Jan 1970 00:00:00 +0000".
std::string rfc2822Date(double date)
{
    const std::time_t t = static_cast<std::time_t>(date);
    std::tm tm{};
    gmtime_r(&t, &tm);
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[tm.tm_wday], tm.tm_mday,
                  months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

}  // namespace

std::string CMimeMessage::oneLine(const std::string& value)
{
    std::string out = value;
    // Characters are replaced one for one, so a CRLF becomes two blanks and the length stays the
    // same.
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return out;
}

std::string CMimeMessage::base64(const std::string& data, size_t lineLength)
{
    // Whole groups of three bytes per line; no line breaks at length 0.
    if (lineLength == 0) {
        // Four characters per started group of three bytes, plus one for the NUL that
        // EVP_EncodeBlock appends. Five bytes need 4 * 2 + 1 = 9; the call returns 8 and the
        // resize drops the NUL.
        std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
        const int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
        out.resize(static_cast<size_t>(len));
        return out;
    }
    // The default 76 gives 57 bytes, which encode to exactly 76 characters. A limit of 10 gives 6
    // bytes and lines of 8. As a multiple of three, the chunk leaves padding to the last line
    // only. Limits below 4 still produce lines of 4 characters.
    const size_t chunk = std::max<size_t>(3, lineLength / 4 * 3);
    std::string out;
    std::string line(4 * ((chunk + 2) / 3) + 1, '\0');
    for (size_t at = 0; at < data.size(); at += chunk) {
        const size_t n = std::min(chunk, data.size() - at);
        const int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(line.data()),
                                        reinterpret_cast<const unsigned char*>(data.data() + at), static_cast<int>(n));
        // The buffer is reused for each line, so only the length just encoded may be copied; a
        // shorter last line leaves old characters behind it.
        out.append(line.data(), static_cast<size_t>(len));
        out += "\r\n";
    }
    return out;
}

std::string CMimeMessage::render(double date, const std::string& boundary) const
{
    std::string m;
    m += "From: " + oneLine(from) + "\r\n";
    std::string toLine;
    for (const auto& r : to) toLine += (toLine.empty() ? "" : ", ") + oneLine(r);
    m += "To: " + toLine + "\r\n";
    // Cleaned before the ASCII test, so a line break alone does not force the encoded form.
    const std::string subj = oneLine(subject);
    if (isPlainAscii(subj))
        m += "Subject: " + subj + "\r\n";
    else {
        // Length 0 keeps CRLF out of the encoded word, where it would break the header.
        m += "Subject: =?UTF-8?B?" + base64(subj, 0) + "?=\r\n";
    }
    m += "Date: " + rfc2822Date(date) + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    // The second CRLF is the empty line that ends the message headers; each part's headers end the
    // same way.
    m += "Content-Type: multipart/mixed; boundary=" + quoted(boundary) + "\r\n\r\n";
    m += "--" + boundary + "\r\n";
    m += std::string("Content-Type: ") + (bodyIsHTML ? "text/html" : "text/plain") + "; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    m += base64(body);
    for (const auto& a : attachments) {
        m += "--" + boundary + "\r\n";
        const std::string type = oneLine(a.mimeType).empty() ? "application/octet-stream" : oneLine(a.mimeType);
        m += "Content-Type: " + type + "; name=" + quoted(a.fileName) + "\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment; filename=" + quoted(a.fileName) + "\r\n\r\n";
        m += base64(a.data);
    }
    // The two trailing hyphens mark the end of the last part.
    m += "--" + boundary + "--\r\n";
    return m;
}
