#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace ui {

enum class CellAccessory { None, DisclosureIndicator, Checkmark };

// A row of a table. Prototype cells put their parts into the content view
// with tags (100, 101, ...); plain cells use the text label.
class TableViewCell : public View {
public:
    explicit TableViewCell(std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    // Parts go here (the cell must already live in a shared_ptr).
    const std::shared_ptr<View>& contentView();
    std::shared_ptr<Label> textLabel();
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();

    bool selected() const { return m_selected; }
    void setSelected(bool on);
    bool highlighted() const { return m_highlighted; }
    void setHighlighted(bool on);
    CellAccessory accessory() const { return m_accessory; }
    void setAccessory(CellAccessory a);
    bool showsSeparator() const { return m_separator; }
    void setShowsSeparator(bool on);
    // No colour: the row is not there to be chosen.
    void setSelectionColor(std::optional<Color> c) { m_selectionColor = c; }
    const std::optional<Color>& selectionColor() const { return m_selectionColor; }
    // Room at the right edge that an edit control (the delete button) takes:
    // the content view gives it up, so nothing of the row lies under it.
    double editControlWidth() const { return m_editControlWidth; }
    void setEditControlWidth(double w);

    // Called before a cell is handed out again by the table.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;
    void draw(Canvas& c) override;

private:
    void attachContent();
    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_content;
    std::shared_ptr<Label> m_text;
    std::shared_ptr<Label> m_detail;
    std::shared_ptr<ImageView> m_image;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_separator = true;
    double m_editControlWidth = 0;
    std::optional<Color> m_selectionColor = Color::gray(0.85);
    CellAccessory m_accessory = CellAccessory::None;
};

}  // namespace ui
