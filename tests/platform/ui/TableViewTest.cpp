/*
 * Tests how the table view keeps cells, rows and data in step while it scrolls, selects, deletes
 * and inserts. Source supplies the rows and counts cell requests, while the registered closure
 * counts the cells really made; the gap between the two counts shows reuse. Changes take effect in
 * the view when the host is pumped, so the tests pump before they look at cells. Changes to rows
 * go into the data first and are then told to the table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/ViewController.h"

using namespace ui;

namespace {

class Source : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<std::string> data;
    int cellRequests = 0;
    int selected = -1;
    bool editable = false;

    int numberOfRows(TableView&, int) override { return static_cast<int>(data.size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath ip) override {
        ++cellRequests;
        auto cell = t.dequeueReusableCell("Row");
        // The text is set on each request, because a reused cell still carries that of its former
        // row.
        std::static_pointer_cast<Label>(cell->viewWithTag(100))->setText(data[static_cast<size_t>(ip.row)]);
        return cell;
    }
    void didSelectRow(TableView&, IndexPath ip) override { selected = ip.row; }
    bool canEditRow(TableView&, IndexPath) override { return editable; }
    // The data shrinks before the table is told, since the table checks the new row count against
    // the source and reloads if they disagree.
    void commitDelete(TableView& t, IndexPath ip) override {
        data.erase(data.begin() + ip.row);
        t.deleteRows({ip});
    }
};

struct Tables : ::testing::Test {
    TestHost host;
    std::shared_ptr<ViewController> vc = std::make_shared<ViewController>();
    // No row height is set, so the default of 44 applies and exactly ten rows fit in 440 points.
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect(0, 0, 320, 440));
    std::shared_ptr<Source> source = std::make_shared<Source>();
    int cellsMade = 0;

    void SetUp() override {
        for (int i = 0; i < 100; ++i) source->data.push_back("row " + std::to_string(i));
        table->registerCell("Row", [this] {
            ++cellsMade;
            auto cell = std::make_shared<TableViewCell>("Row");
            auto label = std::make_shared<Label>(Rect(15, 0, 200, 44));
            label->setTag(100);
            cell->contentView()->addSubview(label);
            return cell;
        });
        table->setDataSource(source);
        table->setDelegate(source);
        host.setRoot(vc);
        vc->view()->addSubview(table);
        host.pump();
    }

    // The table answers null for a row that is out of sight, which reads as "(none)" here.
    std::string textOf(IndexPath ip) {
        auto cell = table->cellForRow(ip);
        return cell ? std::static_pointer_cast<Label>(cell->viewWithTag(100))->text() : "(none)";
    }
    // Every visible cell shows the datum of its row.
    void expectInStep() {
        for (const auto& ip : table->visibleIndexPaths()) EXPECT_EQ(textOf(ip), source->data[size_t(ip.row)]) << ip.row;
    }
};

}  // namespace

TEST_F(Tables, BuildsCellsForVisibleRowsOnly) {
    EXPECT_EQ(table->visibleIndexPaths().size(), 10u);
    EXPECT_EQ(source->cellRequests, 10);
    EXPECT_EQ(cellsMade, 10);
    EXPECT_EQ(table->contentSize().height, 4400);
    // Row 10 starts at 440, just past the visible edge, so it has no cell.
    EXPECT_EQ(table->cellForRow({0, 10}), nullptr);
    // Half a row further: eleven rows show.
    table->setContentOffset({0, 22});
    host.pump();
    EXPECT_EQ(table->visibleIndexPaths().size(), 11u);
    expectInStep();
}

TEST_F(Tables, ReusesCellsByIdentifierWhenScrolling) {
    for (int step = 1; step <= 20; ++step) {
        // A step of 200 points is about four and a half rows, so neighbouring windows overlap and
        // only some cells change rows.
        table->setContentOffset({0, step * 200.0});
        host.pump();
        expectInStep();
    }
    // Cells went out of sight and came back for other rows: few were made.
    EXPECT_LE(cellsMade, 12);
    EXPECT_GT(source->cellRequests, 60);
    EXPECT_EQ(table->dequeueReusableCell("Other"), nullptr);
}

TEST_F(Tables, DraggingScrollsAndATapSelects) {
    host.drag({160, 400}, {160, 100}, 6);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 300);
    expectInStep();
    host.tap({160, 30});  // content y 330: row 7 (308..352)
    EXPECT_EQ(source->selected, 7);
    EXPECT_TRUE(table->cellForRow({0, 7})->selected());
    // Dragged beyond the end: the offset stops at the last page.
    host.drag({160, 430}, {160, 0}, 2);
    // One long drag may not reach the end: each moves at most 430 points, and the last offset is
    // 3960. Thirteen drags from 300 could cover 5590 points, well beyond it.
    for (int i = 0; i < 12; ++i) host.drag({160, 430}, {160, 0}, 2);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 4400 - 440);
}

TEST_F(Tables, DeletingRowsKeepsRowsAndDataInStep) {
    // Erased from the back, so that removing row 5 does not shift row 2. deleteRows takes both
    // indexes as they were before the deletion.
    source->data.erase(source->data.begin() + 5);
    source->data.erase(source->data.begin() + 2);
    table->deleteRows({{0, 2}, {0, 5}});
    host.pump();
    EXPECT_EQ(table->numberOfRows(0), 98);
    EXPECT_EQ(table->visibleIndexPaths().size(), 10u);
    expectInStep();

    // The editing control deletes through the data source.
    source->editable = true;
    table->setEditing(true);
    host.pump();
    // A copy, because the erase moves later elements into this slot.
    const std::string third = source->data[3];
    // The middle of row 3 (132 to 176), near the right edge where the editing control sits. The
    // tap reaches commitDelete, which drops the datum and then the row.
    host.tap({300, 3 * 44 + 22});
    EXPECT_EQ(table->numberOfRows(0), 97);
    EXPECT_NE(source->data[3], third);
    expectInStep();
}

TEST_F(Tables, DeletionTheDataSourceDisagreesWithReloadsInstead) {
    // The source did not drop anything: the table reloads rather than show rows out of step.
    table->deleteRows({{0, 1}});
    host.pump();
    EXPECT_EQ(table->numberOfRows(0), 100);
    expectInStep();
    // Rows out of range are refused the same way.
    source->data.pop_back();
    table->deleteRows({{0, 500}});
    host.pump();
    EXPECT_EQ(table->numberOfRows(0), 99);
    expectInStep();
}

TEST_F(Tables, InsertedRowsShowTheirData) {
    source->data.insert(source->data.begin() + 1, "new");
    table->insertRows({{0, 1}});
    host.pump();
    EXPECT_EQ(textOf({0, 1}), "new");
    expectInStep();
}

TEST_F(Tables, GoneDataSourceLeavesAnEmptyTable) {
    // The table does not keep its source alive, so dropping the fixture's pointer destroys it.
    source.reset();
    table->reloadData();
    host.pump();
    EXPECT_EQ(table->numberOfRows(0), 0);
    EXPECT_TRUE(table->visibleIndexPaths().empty());
}
