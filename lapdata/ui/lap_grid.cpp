/*
 * Presents a QTableWidget as a 31 by 4 matrix in which row 0 is the horizontal header and rows 1
 * to 30 are the table's rows 0 to 29. Every cell accessor goes through cell(), which makes that
 * shift and returns null outside the matrix. Sizes given in twips pass through twipsToPixels at
 * the widget's logical DPI. Colours cross the interface as 0xBBGGRR numbers, converted by
 * colorFromBgr and bgrFromColor.
 */
#include "lapdata/ui/lap_grid.h"

#include <QHeaderView>

#include "lapdata/ui/twips.h"

namespace korimet {

QColor colorFromBgr(std::uint32_t bgr) {
    // Red sits in the low byte: 0x0000FF gives QColor(255, 0, 0), and 0xFF0000 gives pure blue.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

std::uint32_t bgrFromColor(const QColor& color) {
    return static_cast<std::uint32_t>(color.red()) |
           (static_cast<std::uint32_t>(color.green()) << 8) |
           (static_cast<std::uint32_t>(color.blue()) << 16);
}

// The header row is not a table row, so the table itself has kRows - 1 = 30 rows.
LapGrid::LapGrid(QWidget* parent) : QTableWidget(kRows - 1, kColumns, parent) {
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    // Reached by Tab, left by Tab: the arrows move inside it.
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // A time fills its 900-twip cell to within the view's text margins; an ellipsis would
    // hide its last digits for nothing.
    setTextElideMode(Qt::ElideNone);
    // Every header and body item is created here, so cell() finds an item at each in-range
    // position; body cells start white.
    for (int c = 0; c < kColumns; ++c) {
        setHorizontalHeaderItem(c, new QTableWidgetItem);  // owned by the table
        for (int r = 0; r < kRows - 1; ++r) {
            auto* item = new QTableWidgetItem;  // owned by the table
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(colorFromBgr(0xFFFFFF));
            setItem(r, c, item);
        }
    }
}

// The conversion uses the widget's current logical DPI, so the same twips give more pixels at a
// higher DPI.
int LapGrid::pixels(double twips) const { return twipsToPixels(twips, logicalDpiOf(this)); }

QTableWidgetItem* LapGrid::cell(int row, int column) const {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return nullptr;
    if (row == 0) return horizontalHeaderItem(column);
    return item(row - 1, column);
}

void LapGrid::setRowHeightTwips(int row, double twips) {
    const int px = pixels(twips);
    if (row == -1) {
        horizontalHeader()->setFixedHeight(px);
        verticalHeader()->setDefaultSectionSize(px);
        for (int r = 0; r < kRows - 1; ++r) setRowHeight(r, px);
    } else if (row == 0) {
        horizontalHeader()->setFixedHeight(px);
    } else if (row < kRows) {
        setRowHeight(row - 1, px);
    }
}

int LapGrid::rowHeightPixels(int row) const {
    if (row == 0) return horizontalHeader()->height();
    if (row > 0 && row < kRows) return rowHeight(row - 1);
    // Gives -1 for any row outside 0..30, including the -1 that setRowHeightTwips accepts.
    return -1;
}

void LapGrid::setColWidthTwips(int column, double twips) {
    if (column >= 0 && column < kColumns) setColumnWidth(column, pixels(twips));
}

int LapGrid::colWidthPixels(int column) const { return columnWidth(column); }

void LapGrid::setTextMatrix(int row, int column, const QString& text) {
    if (QTableWidgetItem* c = cell(row, column)) c->setText(text);
}

QString LapGrid::textMatrix(int row, int column) const {
    const QTableWidgetItem* c = cell(row, column);
    return c ? c->text() : QString();
}

void LapGrid::setCellBackColor(int row, int column, std::uint32_t bgr) {
    if (row <= 0) return;
    if (QTableWidgetItem* c = cell(row, column)) c->setBackground(colorFromBgr(bgr));
}

std::uint32_t LapGrid::cellBackColor(int row, int column) const {
    // Header and out-of-range cells read as 0, the same value as black.
    if (row <= 0) return 0;
    const QTableWidgetItem* c = cell(row, column);
    return c ? bgrFromColor(c->background().color()) : 0;
}

void LapGrid::setCellDescription(int row, int column, const QString& description) {
    if (row <= 0) return;
    QTableWidgetItem* c = cell(row, column);
    // Writes only when the description differs from what the item already holds.
    if (!c || c->data(Qt::AccessibleDescriptionRole).toString() == description) return;
    c->setData(Qt::AccessibleDescriptionRole, description);
}

QString LapGrid::cellDescription(int row, int column) const {
    if (row <= 0) return {};
    const QTableWidgetItem* c = cell(row, column);
    return c ? c->data(Qt::AccessibleDescriptionRole).toString() : QString();
}

}  // namespace korimet
