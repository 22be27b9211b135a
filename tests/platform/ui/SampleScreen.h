#pragma once

// A screen of the shape the application's screens take: a controller made
// through Scenes with its outlets (bar holder, title, back button, table with
// a prototype cell whose parts carry tags 100 and 101, a button that shows an
// alert).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class SampleViewController : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    // Outlets, set by the scene's loader.
    std::shared_ptr<ui::View> naviHolder;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ui::Button> alertButton;

    std::vector<std::pair<std::string, std::string>> rows;
    std::vector<int> selectedRows;
    std::vector<int> alertAnswers;
    int backTaps = 0;

    void viewDidLoad() override;
    void showAlert();

    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(rows.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& t, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override { selectedRows.push_back(ip.row); }
};

// Registers ("sample", "SampleViewController").
void registerSampleScenes();
// The sample's texts in the string table.
void loadSampleStrings();
