#pragma once
// The mail composer: shows the message (recipients, subject, attachment
// names) with a cancel and a send button. Sending writes the message as a
// MIME file "mail-<n>.eml" into the outbox folder; a composer can send only
// while that folder exists, as the phone's composer only with a mail account.
#include <memory>
#include <string>
#include <vector>

#include "platform/mail/CMimeMessage.h"
#include "platform/mail/IMailComposeDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

class CMailComposeViewController : public ui::ViewController {
public:
    static bool canSendMail(const std::string& outboxFolder);

    explicit CMailComposeViewController(std::string outboxFolder);

    // Not kept alive by the composer.
    void setMailComposeDelegate(const std::shared_ptr<IMailComposeDelegate>& delegate) { m_delegate = delegate; }
    void setSubject(const std::string& subject) { m_message.subject = subject; }
    void setToRecipients(const std::vector<std::string>& to) { m_message.to = to; }
    void setMessageBody(const std::string& body, bool isHTML);
    void addAttachmentData(const std::string& data, const std::string& mimeType, const std::string& fileName);
    const CMimeMessage& message() const { return m_message; }

    // The buttons' actions: each ends the composer once and tells the delegate.
    void send();
    void cancel();
    // The file the last send wrote ("" before).
    const std::string& sentPath() const { return m_sentPath; }

    void loadView() override;

private:
    void finish(int result, int error);

    std::string m_outbox;
    CMimeMessage m_message;
    std::weak_ptr<IMailComposeDelegate> m_delegate;
    std::string m_sentPath;
    bool m_finished = false;
    std::shared_ptr<ui::Label> m_summary;
};
