/*
 * Builds one table row from a content view with up to three parts made on demand, and paints the
 * selection fill, accessory mark and separator itself. Setters store state and ask for a new
 * layout or repaint; layoutSubviews then splits the width between the content view and the right
 * edge, and draw paints from the same fields.
 */
#include "platform/ui/TableViewCell.h"

#include <algorithm>

namespace ui {

// The content view is made here but not added: adding it needs the cell to live in a shared_ptr
// already, which cannot be so inside a constructor.
TableViewCell::TableViewCell(std::string reuseIdentifier) : View(Rect(0, 0, 320, 44)), m_reuseIdentifier(std::move(reuseIdentifier)) {
    setBackgroundColor(Color::white());
    m_content = std::make_shared<View>(bounds());
    m_content->setUserInteractionEnabled(true);
}

void TableViewCell::attachContent() {
    // Index 0 keeps the content view beneath subviews added to the cell earlier. With the content
    // view in place, a repeated call does nothing.
    if (m_content->superview().get() != this) insertSubview(m_content, 0);
}

const std::shared_ptr<View>& TableViewCell::contentView() {
    attachContent();
    return m_content;
}

std::shared_ptr<Label> TableViewCell::textLabel() {
    attachContent();
    if (!m_text) {
        m_text = std::make_shared<Label>();
        m_content->addSubview(m_text);
        setNeedsLayout();
    }
    return m_text;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    attachContent();
    if (!m_detail) {
        m_detail = std::make_shared<Label>();
        m_detail->setFont(Font::system(14));
        m_detail->setTextColor(Color::gray(0.5));
        m_detail->setAlignment(TextAlignment::Right);
        m_content->addSubview(m_detail);
        setNeedsLayout();
    }
    return m_detail;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
    attachContent();
    if (!m_image) {
        m_image = std::make_shared<ImageView>();
        m_image->setContentMode(ContentMode::AspectFit);
        m_content->addSubview(m_image);
        setNeedsLayout();
    }
    return m_image;
}

void TableViewCell::setSelected(bool on) {
    if (on == m_selected) return;
    m_selected = on;
    setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool on) {
    if (on == m_highlighted) return;
    m_highlighted = on;
    setNeedsDisplay();
}

void TableViewCell::setAccessory(CellAccessory a) {
    // The accessory changes both the content width and the painted mark, hence a layout and a
    // repaint.
    m_accessory = a;
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setEditControlWidth(double w) {
    if (w == m_editControlWidth) return;
    m_editControlWidth = w;
    setNeedsLayout();
}

void TableViewCell::setShowsSeparator(bool on) {
    m_separator = on;
    setNeedsDisplay();
}

void TableViewCell::layoutSubviews() {
    attachContent();
    const double accessoryWidth = m_accessory == CellAccessory::None ? 0 : 30;
    // Accessory and edit control share the right edge, so the wider one counts, not the sum: a
    // checkmark's 30 with a control of 80 takes 80.
    const double taken = std::max(accessoryWidth, m_editControlWidth);
    m_content->setFrame(Rect(0, 0, std::max(0.0, bounds().width() - taken), bounds().height()));
    double x = 15;
    const double h = bounds().height();
    if (m_image && !m_image->image().isNull()) {
        // A square with 4 points free above and below, never wider than the picture: in a 44-point
        // row a picture 60 wide gets 36, and the text starts at 61.
        const double side = std::min(h - 8, m_image->image().size().width);
        m_image->setFrame(Rect(x, (h - side) / 2, side, side));
        x += side + 10;
    }
    const double right = m_content->bounds().width() - 15;
    if (m_detail) {
        const double dw = std::min(right - x, m_detail->sizeThatFits({1e6, h}).width + 1);
        m_detail->setFrame(Rect(right - dw, 0, dw, h));
        // The detail is placed first and the text gets the rest, less a gap of 8. With right 275,
        // x 15 and dw 61, the detail starts at 214 and the text ends at 206.
        if (m_text) m_text->setFrame(Rect(x, 0, right - dw - x - 8, h));
    } else if (m_text) {
        m_text->setFrame(Rect(x, 0, right - x, h));
    }
}

void TableViewCell::draw(Canvas& c) {
    const Rect b = bounds();
    // Painted first so that the mark and separator stay visible on top of the fill.
    if ((m_selected || m_highlighted) && m_selectionColor) {
        c.setFillColor(*m_selectionColor);
        c.fillRect(b);
    }
    if (m_accessory == CellAccessory::DisclosureIndicator) {
        const double x = b.maxX() - 20, y = b.midY();
        c.setStrokeColor(Color::gray(0.78));
        c.setLineWidth(2);
        c.beginPath();
        c.moveTo(x - 4, y - 6);
        c.lineTo(x + 2, y);
        c.lineTo(x - 4, y + 6);
        c.strokePath();
    } else if (m_accessory == CellAccessory::Checkmark) {
        const double x = b.maxX() - 24, y = b.midY();
        c.setStrokeColor(Color::accent());
        c.setLineWidth(2);
        c.beginPath();
        c.moveTo(x - 6, y);
        c.lineTo(x - 1, y + 5);
        c.lineTo(x + 8, y - 6);
        c.strokePath();
    }
    if (m_separator) {
        c.setFillColor(Color::gray(0.8));
        c.fillRect(Rect(15, b.maxY() - 0.5, b.width() - 15, 0.5));
    }
}

}  // namespace ui
