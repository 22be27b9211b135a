/*
 * Builds the sample screen in code and fills it from the string table. registerSampleScenes stores
 * a factory; the controller it makes carries a loader that creates the views, fills the outlets
 * and hands over the root with setView. viewDidLoad uses those outlets without null checks, so the
 * loader must have run before it. Texts are read while the views are built and filled, so
 * loadSampleStrings has to run before the view loads. Taps, row selections and alert answers end
 * up in the controller's public fields.
 */
#include "SampleScreen.h"

#include "platform/ui/ImageStore.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StringFormat.h"
#include "platform/ui/Strings.h"

using namespace ui;

void SampleViewController::viewDidLoad() {
    auto& strings = Strings::shared();
    titleLabel->setText(strings.text("SampleViewController_title"));
    // The value is kept in whole hundredths and split without floating point: i = 0 gives 1234,
    // shown as "12.34". The %02d matters at i = 4, where 3302 must read "33.02" and not "33.2".
    for (int i = 0; i < 12; ++i) {
        const int centi = 1234 + i * 517;
        rows.emplace_back(format("Sample_row", i + 1), format("%d.%02d", centi / 100, centi % 100));
    }
    // shared_from_this works only while a shared_ptr owns the controller, which the factory's
    // make_shared provides. The actions capture the weak pointer because the controller owns the
    // buttons; a strong capture would form a cycle and keep both alive.
    std::weak_ptr<SampleViewController> weak = std::static_pointer_cast<SampleViewController>(shared_from_this());
    table->setDataSource(weak);
    table->setDelegate(weak);
    backButton->addAction(ControlEvent::TouchUpInside, Action(weak, [weak] {
                              if (auto self = weak.lock()) ++self->backTaps;
                          }));
    alertButton->addAction(ControlEvent::TouchUpInside, Action(weak, [weak] {
                               if (auto self = weak.lock()) self->showAlert();
                           }));
}

void SampleViewController::showAlert() {
    auto alert = std::make_shared<AlertView>(Strings::shared().text("Sample_alert_title"),
                                             Strings::shared().text("Sample_alert_message"),
                                             std::vector<std::string>{Strings::shared().text("btn_cancel"),
                                                                      Strings::shared().text("btn_sure")});
    std::weak_ptr<SampleViewController> weak = std::static_pointer_cast<SampleViewController>(shared_from_this());
    // The answer can arrive after the controller is gone; the lock then fails and the index is
    // dropped.
    alert->setHandler(
        [weak](int index) {
            if (auto self = weak.lock()) self->alertAnswers.push_back(index);
        },
        weak);
    alert->show();
}

std::shared_ptr<TableViewCell> SampleViewController::cellForRow(TableView& t, IndexPath ip) {
    // The identifier must match the one registered in the loader, as the result is used without a
    // null check. The casts below are unchecked too, so tags 100 and 101 must stay on Labels.
    auto cell = t.dequeueReusableCell("SampleCell");
    // The index is not checked here. It stays in range because numberOfRows answers rows.size().
    const auto& row = rows[static_cast<size_t>(ip.row)];
    std::static_pointer_cast<Label>(cell->viewWithTag(100))->setText(row.first);
    std::static_pointer_cast<Label>(cell->viewWithTag(101))->setText(row.second);
    return cell;
}

void registerSampleScenes() {
    Scenes::shared().registerScene("sample", "SampleViewController", [] {
        auto vc = std::make_shared<SampleViewController>();
        // The loader takes the controller as a parameter; capturing vc would make the controller
        // own a function that owns it. The static_cast holds because this loader is set only on a
        // SampleViewController.
        vc->setLoader([](ViewController& base) {
            auto& c = static_cast<SampleViewController&>(base);
            auto root = std::make_shared<View>(Rect(0, 0, Screen::kWidth, Screen::kHeight));
            root->setBackgroundColor(Color::gray(0.95));

            auto status = std::make_shared<View>(Rect(0, 0, Screen::kWidth, Screen::kStatusBarHeight));
            status->setBackgroundColor(Color::rgb255(40, 44, 52));
            root->addSubview(status);

            // The parts stack by fixed numbers: the bar covers y 20 to 64, the table 64 to 474,
            // the alert button 496 to 540. Moving one means moving its neighbours, and the tap
            // points in the tests.
            c.naviHolder = std::make_shared<View>(Rect(0, 20, Screen::kWidth, 44));
            c.naviHolder->setBackgroundColor(Color::accent());
            root->addSubview(c.naviHolder);
            // Coordinates are relative to naviHolder. The label spans x 60 to 260, so its centre
            // is 160, the middle of a 320-point screen.
            c.titleLabel = std::make_shared<Label>(Rect(60, 0, 200, 44));
            c.titleLabel->setFont(Font::boldSystem(18));
            c.titleLabel->setTextColor(Color::white());
            c.titleLabel->setAlignment(TextAlignment::Center);
            c.naviHolder->addSubview(c.titleLabel);
            c.backButton = std::make_shared<Button>(Rect(0, 0, 44, 44));
            c.backButton->setImage(ImageStore::shared().image("btn_return_common"));
            c.backButton->setImage(ImageStore::shared().image("btn_return_pressed"), StateHighlighted);
            c.naviHolder->addSubview(c.backButton);

            c.table = std::make_shared<TableView>(Rect(0, 64, Screen::kWidth, 410));
            c.table->setRowHeight(44);
            c.table->registerCell("SampleCell", [] {
                auto cell = std::make_shared<TableViewCell>("SampleCell");
                auto name = std::make_shared<Label>(Rect(15, 0, 180, 44));
                name->setTag(100);
                name->setFont(Font::system(16));
                cell->contentView()->addSubview(name);
                auto value = std::make_shared<Label>(Rect(200, 0, 105, 44));
                value->setTag(101);
                value->setFont(Font::system(15));
                value->setTextColor(Color::gray(0.45));
                value->setAlignment(TextAlignment::Right);
                cell->contentView()->addSubview(value);
                return cell;
            });
            root->addSubview(c.table);

            c.alertButton = std::make_shared<Button>(Rect(20, 496, 280, 44));
            c.alertButton->setBackgroundColor(Color::accent());
            c.alertButton->setCornerRadius(6);
            c.alertButton->setClipsToBounds(true);
            c.alertButton->setTitle(Strings::shared().text("Sample_button"));
            c.alertButton->setTitleColor(Color::white());
            c.alertButton->setTitleColor(Color::white(0.6), StateHighlighted);
            c.alertButton->setFont(Font::boldSystem(16));
            root->addSubview(c.alertButton);
            c.setView(root);
        });
        return vc;
    });
}

// Sample_row goes through format with one whole number, so it must keep exactly one %d; with other
// conversions the rows would show the key instead.
void loadSampleStrings() {
    auto& s = Strings::shared();
    s.set("SampleViewController_title", "Sample");
    s.set("Sample_row", "Item %d");
    s.set("Sample_button", "Show the alert");
    s.set("Sample_alert_title", "Delete this board?");
    s.set("Sample_alert_message", "The board and its meters are removed from this phone.");
    s.set("btn_cancel", "Cancel");
    s.set("btn_sure", "OK");
}
