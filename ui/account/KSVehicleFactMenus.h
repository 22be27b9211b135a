#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

// The gear-box and fuel-grade menus that the vehicle forms share, with what
// a chosen item (its index as tag) stands for.
class KSVehicleFactMenus {
public:
    // The ten localised gear-box kinds and the five grade texts.
    static std::vector<std::string> gearBoxTitles();
    static std::vector<std::string> fuelTitles();
    // Tags 0 to 8 give kinds 1 to 9, any other tag 255 ("other"); the label's
    // localised text goes to *text.
    static int gearBoxKindForTag(int tag, std::string* text);
    // Tags 0 to 4 give 90, 92, 93, 95, 97 and the label text ("95#"); other
    // tags nothing.
    static std::optional<int> fuelGradeForTag(int tag, std::string* text);
    // How a stored grade reads on every page: the menu, the chosen label and
    // the vehicle's own page ("95#"); no grade, an empty text.
    static std::string fuelGradeText(int grade);

    // A menu of the titles shown in `inView`, anchored at the row's cell moved
    // 64 points down (below the bar); a choice calls `chosen` with its tag
    // while `owner` lives.
    static void show(ui::View& inView, ui::TableView& table, int row, const std::vector<std::string>& titles,
                     const std::weak_ptr<ui::ViewController>& owner, std::function<void(int)> chosen);
};
