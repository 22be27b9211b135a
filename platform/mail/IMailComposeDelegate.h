#pragma once
// How the mail composer ends, told to its delegate on the main loop.
class CMailComposeViewController;

enum : int {
    kMailComposeResultCancelled = 0,
    kMailComposeResultSaved = 1,
    kMailComposeResultSent = 2,
    kMailComposeResultFailed = 3,
};

class IMailComposeDelegate {
public:
    virtual ~IMailComposeDelegate() = default;
    // error: 0, or an errno of the failed write.
    virtual void mailComposeControllerDidFinish(CMailComposeViewController& controller, int result, int error) = 0;
};
