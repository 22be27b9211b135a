#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVVehicleDeviceInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/account/KSVehicleDeviceBindTarget.h"
#include "ui/shell/KSEmptyListNote.h"

// Binds a Bluetooth LE adapter to one vehicle: shows the bound one, searches
// for adapters in range on a worker thread of its own, lists them with bind
// and self-check buttons, switches the bound adapter's debug mode after five
// taps, and opens the purchase page.
class KSVehicleDeviceController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    using DeviceList = std::vector<std::shared_ptr<DEZUVVehicleDeviceInfo>>;

    // What the screen shares with its search worker: the exit flag, which the
    // worker and the bridge poll without a lock, and whether a worker runs.
    struct SearchState {
        int32_t bIsPaused = 0;
        std::atomic<int> workers{0};
        bool paused() const;
        void setPaused(bool on);
    };

    _DEZUVUuid_t vehicleUuid = {};
    std::shared_ptr<DEZUVVehicleInfo> vehicleInfo;
    DeviceList searchDevices;
    std::vector<std::shared_ptr<KSVehicleDeviceBindTarget>> deviceTargets;
    bool bIsActived = true;
    int debugEnbleBtnClickCnt = 0;

    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::Label> bindDeviceName;
    std::shared_ptr<ui::Label> factBindDeviceName;
    std::shared_ptr<ui::Label> factBindDeviceAddr;
    std::shared_ptr<ui::TableView> searchDeviceTableView;
    // Over the list when a search found no adapter.
    std::shared_ptr<KSEmptyListNote> emptyNote;
    std::shared_ptr<ui::ActivityIndicator> searchIndicatorView;
    std::shared_ptr<ui::Button> searchBtn;
    std::shared_ptr<ui::Button> buyBtn;
    std::shared_ptr<ui::Button> debugBtn;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void researchDevice();
    void onBuyDeviceBtnClick();
    void onDebugEnableBtnClicked();
    void deviceDebugEnable();
    void deviceDebugDisable();
    void goBack();

    // Main thread: the worker's end, with its list when it may deliver one.
    void searchFinished(std::shared_ptr<DeviceList> list);
    // Shows the device as the bound adapter (after a binding the core took).
    void showBound(const std::shared_ptr<DEZUVVehicleDeviceInfo>& device);
    void reloadDeviceRow(const std::shared_ptr<DEZUVVehicleDeviceInfo>& device);

    bool isSearching() const { return searchIndicatorView && !searchIndicatorView->hidden(); }
    // A worker thread still runs (it may outlive a screen that was left).
    bool workerRunning() const { return m_search->workers.load() != 0; }
    const std::shared_ptr<SearchState>& searchState() const { return m_search; }

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;

    // What the empty list says after a search: none found, or why the
    // adapter in use (this vehicle's or another's) did not answer.
    std::string emptySearchText() const;
    // "Vehicle <n>" by the vehicle's place in the account's list.
    static std::string vehicleTitle(const _DEZUVUuid_t& vehicle);

private:
    void searchEnded(std::shared_ptr<DeviceList> list);
    std::shared_ptr<SearchState> m_search = std::make_shared<SearchState>();
};
