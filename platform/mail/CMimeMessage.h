#pragma once
// A mail message as a MIME text (RFC 5322 / 2045): the headers, a body part
// and attachments in base64. Header values come from callers and string
// tables: line breaks in them are turned into blanks, so no value can start
// a header of its own; a subject that is not plain ASCII is encoded.
#include <string>
#include <vector>

class CMimeMessage {
public:
    struct Attachment {
        std::string data;
        std::string mimeType;  // "application/octet-stream" when empty
        std::string fileName;
    };

    std::string from = "Kestrovane <kestrovane@localhost>";
    std::vector<std::string> to;
    std::string subject;
    std::string body;
    bool bodyIsHTML = false;
    std::vector<Attachment> attachments;

    // The whole message; `date` in seconds since 1970 (UTC), `boundary` the
    // parts' separator (one that occurs in no part).
    std::string render(double date, const std::string& boundary) const;

    // Lines of at most lineLength characters, each ended by CRLF; one line
    // without an end at length 0.
    static std::string base64(const std::string& data, size_t lineLength = 76);
    // A header value on one line (CR and LF become blanks).
    static std::string oneLine(const std::string& value);
};
