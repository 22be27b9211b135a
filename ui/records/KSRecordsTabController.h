#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/facade/IOLIOSGobalDelegate.h"
#include "ui/records/KSPagerController.h"
#include "ui/shell/KSNaviBarView.h"

// What the drive-record and the fuel tab share: the bar (side menu on the
// left, share on the right, the hint mark while nobody is logged in), the
// segments over the lazily made pages, and the global events that move the
// mark. The tab listens from its view's loading to its end.
class KSRecordsTabController : public KSPagerController, public IOLIOSGobalDelegate {
public:
    ~KSRecordsTabController() override;

    std::shared_ptr<KSNaviBarView> barView;
    std::shared_ptr<ui::View> titleView;
    bool bInited = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The side menu of the container that holds the app.
    void showMenu();
    // The page of the chosen segment (past the last: the last page).
    void onShare();
    std::shared_ptr<ui::ViewController> sharedPage() const;

    void onUserLoginedOnline(bool online, const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;
    void onUserLogout() override;

protected:
    virtual std::string titleKey() const = 0;
    virtual std::string sceneName() const = 0;
    virtual std::vector<std::string> pageIdentifiers() const = 0;
    virtual std::vector<std::string> segmentKeys() const = 0;
    // Height of the scroll view's content (negative: its frame height).
    virtual double contentHeight() const { return -1; }
    // The pages made at the first layout.
    virtual void loadFirstPages() = 0;
    // The date-range pages need the tab to show their sheet and push.
    void pageLoaded(int index, const std::shared_ptr<ui::ViewController>& page) override;

private:
    void setHint(bool shown);
    bool m_listening = false;
};
