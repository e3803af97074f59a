/*
 * Draws lap sheets and day sheets with QPainter onto printers, in-memory PDFs and PNG images, and
 * writes the finished bytes to files. Each page is laid out in millimetres by layoutPage or
 * layoutDayPage, scaled into the device's page rectangle, and painted by helpers for fields,
 * chart, lap or day table, legend and memo. A first page gives back the memo text that did not
 * fit, and the print and PDF paths keep adding memo-only pages until none is left. The same
 * first-page painters, given a list, collect every text wider than its room by painting onto a PDF
 * that is thrown away. Output is drawn whole into memory before written passes it to
 * writeOutputFile, so a drawing failure never reaches the disk.
 */
#include "sheet/ui/sheet_renderer.h"

#include "session/system_path.h"

#include <qcustomplot.h>
#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>

#include "common/ui/ui_fonts.h"
#include "files/durable_write.h"
#include "lapdata/ui/lap_chart.h"
#include "lapdata/ui/lap_marks.h"

namespace korimet {

namespace {

// Declared ahead because paintAllPages, defined before it, paints the first page through it; the
// definition sits after the public paper functions.
QString paintFirstPage(QCPPainter& p, const QRectF& pageRect, const LapSheet& sheet, Paper paper,
                       QStringList* cut);

// The page is drawn in points; the layout is in millimetres.
constexpr double kPointsPerMm = 72.0 / 25.4;

QString q(const std::string& text) { return QString::fromStdString(text); }

// Converts a layout rectangle from millimetres to page points, each edge multiplied by 72/25.4: a
// 10 mm width becomes about 28.35 points.
QRectF pt(const SheetRect& r) {
    return {r.x * kPointsPerMm, r.y * kPointsPerMm, r.width * kPointsPerMm,
            r.height * kPointsPerMm};
}

// The low byte is red, the next green, the third blue, and the top byte is ignored: 0x00FF8000
// gives red 0, green 128, blue 255.
QColor fromCellColor(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// Pixel sizes, so that a font scales with the painter like everything else on the page
// instead of following the device's resolution.
QFont sheetFont(int size, bool bold = false) {
    // The point size 10 is only a base; setPixelSize replaces it, so the size is counted in the
    // painter's scaled units, which are page points here.
    QFont font = japaneseGothicFont(10, bold);
    font.setStretch(QFont::Unstretched);
    font.setPixelSize(size);
    return font;
}

// Shared greys: small captions, thin rules around cells and boxes, and the fill behind headings
// and statistics.
const QColor kCaptionColor(90, 90, 90);
const QColor kRuleColor(160, 160, 160);
const QColor kHeadFill(235, 235, 235);

// Notes a text wider than the room it is drawn in; no notes are kept when `cut` is null.
void noteIfCut(const QPainter& p, const QString& text, double room, QStringList* cut) {
    // Measured with the painter's current font, so a caller checks a text only after setting the
    // font it is drawn in.
    if (cut && p.fontMetrics().horizontalAdvance(text) > room) cut->push_back(text);
}

// A row of fields, each a small caption over its value.
void drawFields(QPainter& p, const QRectF& area, const std::vector<SheetField>& fields, int perRow,
                int valueSize, QStringList* cut) {
    // Returning here keeps the row count below from being zero and dividing the area's height by
    // it.
    if (fields.empty()) return;
    // Rows round up: 5 fields at 3 per row make 2 rows, and field 4 lands in column 1 of row 1.
    // perRow must be above zero.
    const int rows = (static_cast<int>(fields.size()) + perRow - 1) / perRow;
    const double w = area.width() / perRow;
    const double h = area.height() / rows;
    for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
        const QRectF cell(area.x() + (i % perRow) * w, area.y() + (i / perRow) * h, w, h);
        // Text is kept 3 points in from the cell's sides and 1 point from its top and bottom.
        const QRectF inner = cell.adjusted(3, 1, -3, -1);
        p.setFont(sheetFont(7));
        p.setPen(kCaptionColor);
        const QString caption = q(fields[static_cast<std::size_t>(i)].caption);
        p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, caption);
        noteIfCut(p, caption, inner.width(), cut);
        p.setFont(sheetFont(valueSize));
        p.setPen(Qt::black);
        const QString value = q(fields[static_cast<std::size_t>(i)].value);
        // Checked at full width before elision, so a value shown shortened with an ellipsis in its
        // middle is still reported as cut.
        noteIfCut(p, value, inner.width(), cut);
        p.drawText(
            inner, Qt::AlignLeft | Qt::AlignBottom,
            p.fontMetrics().elidedText(value, Qt::ElideMiddle, static_cast<int>(inner.width())));
    }
}

// The chart's widget on the sheet: the window's chart, named by series, in pixel-sized fonts.
// A reference series (the personal best) is a dashed line without points.
void drawChart(QCPPainter& p, const QRectF& area, const ChartTable& table,
               const std::vector<std::string>& seriesNames, const std::string& noDataText,
               int fontSize, std::optional<int> referenceSeries = std::nullopt) {
    // With nothing to plot, the area shows only the no-data text, centred; no chart widget is
    // built.
    if (table.empty()) {
        p.setFont(sheetFont(9));
        p.setPen(kCaptionColor);
        p.drawText(area, Qt::AlignCenter, q(noDataText));
        return;
    }
    // An offscreen chart widget configured like the window's; its size is the area's, truncated to
    // whole units, because the plot is later painted 1:1 into the area.
    LapChart chart;
    QCustomPlot* plot = chart.plot();
    const QSize size(static_cast<int>(area.width()), static_cast<int>(area.height()));
    chart.resize(size);
    plot->setGeometry(QRect(QPoint(0, 0), size));
    const QFont font = sheetFont(fontSize);
    // Every axis, including the right one, gets the pixel-sized font so tick labels scale with the
    // page.
    for (QCPAxis* axis : {plot->xAxis, plot->yAxis, plot->yAxis2}) axis->setTickLabelFont(font);
    plot->legend->setFont(font);
    chart.setChartData(table);
    // Names only as many graphs as there are names; extra graphs keep whatever name setChartData
    // gave them.
    for (int g = 0; g < plot->graphCount(); ++g) {
        if (static_cast<std::size_t>(g) < seriesNames.size())
            plot->graph(g)->setName(q(seriesNames[static_cast<std::size_t>(g)]));
    }
    // An index past the last graph is ignored rather than looked up.
    if (referenceSeries && *referenceSeries < plot->graphCount()) {
        QCPGraph* reference = plot->graph(*referenceSeries);
        QPen pen = reference->pen();
        pen.setStyle(Qt::DashLine);
        reference->setPen(pen);
        reference->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    }
    if (plot->graphCount() > 1) {
        // Above the plot, in one row: on paper nothing may hide a lap. The chart of two runs
        // has usually put it there already; taking it from the inset again would only warn.
        if (plot->legend->layout() == plot->axisRect()->insetLayout()) {
            // A new top row in the plot layout receives the legend, which addElement takes out of
            // the axis rect's inset.
            plot->plotLayout()->insertRow(0);
            plot->plotLayout()->addElement(0, 0, plot->legend);  // leaves the inset
            // Removes the inset cell the legend leaves empty.
            plot->axisRect()->insetLayout()->simplify();
            // A near-zero stretch leaves the legend row only the height it needs and gives the
            // rest to the plot.
            plot->plotLayout()->setRowStretchFactor(0, 0.001);
        }
        plot->legend->setFillOrder(QCPLegend::foColumnsFirst);
        plot->legend->setBorderPen(Qt::NoPen);
        plot->legend->setVisible(true);
    }

    // Saved and restored around the chart so the translation and clip do not leak into what is
    // painted next.
    p.save();
    p.translate(area.topLeft());
    p.setClipRect(QRectF(QPointF(0, 0), area.size()));
    // Vectorized, uncached painting keeps the chart as drawing commands in a PDF or print instead
    // of a pixel cache.
    p.setMode(QCPPainter::pmVectorized);
    p.setMode(QCPPainter::pmNoCaching);
    plot->toPainter(&p, size.width(), size.height());
    p.restore();
}

// The lap sheet's chart: its series names and its no-laps text, with no reference series.
void drawChart(QCPPainter& p, const QRectF& area, const LapSheet& sheet, int fontSize) {
    drawChart(p, area, sheet.chart, sheet.seriesNames, sheet.noLapsText, fontSize);
}

void drawLapTable(QPainter& p, const PageLayout& layout, const LapSheet& sheet, QStringList* cut) {
    // Each group is a column of laps split into a 26% number column, a 16% mark column and 58% for
    // the time.
    const double row = layout.rowHeight * kPointsPerMm;
    const double groupWidth = layout.lapTable.width * kPointsPerMm / layout.lapGroups;
    const double numberWidth = groupWidth * 0.26;
    const double markWidth = groupWidth * 0.16;
    const QRectF table = pt(layout.lapTable);
    // Groups in use round up with a minimum of one: 25 laps at 20 rows per group give 2 headings,
    // and no laps still give 1 so the empty table has a heading.
    const int used = std::max(
        1, (static_cast<int>(sheet.laps.size()) + layout.rowsPerGroup - 1) / layout.rowsPerGroup);

    p.setPen(QPen(kRuleColor, 0.5));
    for (int g = 0; g < used; ++g) {
        const QRectF head(table.x() + g * groupWidth, table.y(), groupWidth, row);
        p.fillRect(head, kHeadFill);
        p.setFont(sheetFont(8, true));
        p.setPen(Qt::black);
        p.drawText(QRectF(head.x(), head.y(), numberWidth, row), Qt::AlignCenter,
                   q(sheet.lapNumberHeader));
        noteIfCut(p, q(sheet.lapNumberHeader), numberWidth, cut);
        noteIfCut(p, q(sheet.lapTimeHeader), groupWidth - numberWidth - markWidth, cut);
        p.drawText(QRectF(head.x() + numberWidth + markWidth, head.y(),
                          groupWidth - numberWidth - markWidth, row),
                   Qt::AlignCenter, q(sheet.lapTimeHeader));
        // Restores the rule pen after the black text pen, so the heading's frame is grey.
        p.setPen(QPen(kRuleColor, 0.5));
        p.drawRect(head);
    }
    // With no laps only the no-laps text is drawn, on the first row below the heading.
    if (sheet.laps.empty()) {
        p.setFont(sheetFont(8));
        p.setPen(kCaptionColor);
        p.drawText(QRectF(table.x() + 3, table.y() + row, table.width(), row),
                   Qt::AlignLeft | Qt::AlignVCenter, q(sheet.noLapsText));
        return;
    }
    for (std::size_t i = 0; i < sheet.laps.size(); ++i) {
        const SheetLap& lap = sheet.laps[i];
        // The cell's place for lap i comes from the layout, which decides how laps fill the
        // groups.
        const QRectF cell = pt(lapCellRect(layout, static_cast<int>(i)));
        p.fillRect(cell, fromCellColor(lap.color));
        p.setPen(QPen(kRuleColor, 0.5));
        p.drawRect(cell);
        // The corner mark is sized to half a row, the same proportion drawLegend uses for its
        // swatches.
        paintLapMark(p, cell, row / 2, lap.lapMark);
        p.setPen(Qt::black);
        p.setFont(sheetFont(8));
        p.drawText(QRectF(cell.x(), cell.y(), numberWidth, row), Qt::AlignCenter,
                   QString::number(lap.number));
        p.drawText(QRectF(cell.x() + numberWidth, cell.y(), markWidth, row), Qt::AlignCenter,
                   q(lap.mark));
        // Best and worst laps' times are bold; every other role is regular.
        p.setFont(sheetFont(9, lap.role == LapRole::Best || lap.role == LapRole::Worst));
        p.drawText(QRectF(cell.x() + numberWidth + markWidth, cell.y(),
                          cell.width() - numberWidth - markWidth, row),
                   Qt::AlignCenter, q(lap.timeText));
    }
}

// Side by side while they fit the area's width, else one under another.
void drawLegend(QPainter& p, const QRectF& area, const LapSheet& sheet) {
    // The layout makes a stacked legend a line high for each mark, a row one line high.
    const bool stacked = !sheet.legend.empty() && area.width() < 8 * area.height();
    // Stacked entries share the height evenly: an area 100 by 30 points with 3 entries is narrower
    // than 8 times 30, so it stacks with lines of 10 points each.
    const double line =
        stacked ? area.height() / static_cast<double>(sheet.legend.size()) : area.height();
    double x = area.x();
    double y = area.y();
    // The swatch is 70% of a line high and 1.6 times that wide: 7 by 11.2 points for a 10-point
    // line.
    const double box = line * 0.7;
    p.setFont(sheetFont(8));
    for (const SheetLegendEntry& entry : sheet.legend) {
        const QRectF swatch(x, y + (line - box) / 2, box * 1.6, box);
        p.fillRect(swatch, fromCellColor(entry.color));
        // The corner as the lap table draws it beside a lap's number.
        paintLapMark(p, swatch, box / 2, entry.lapMark);
        p.setPen(QPen(kRuleColor, 0.5));
        p.drawRect(swatch);
        p.setPen(Qt::black);
        p.drawText(swatch, Qt::AlignCenter, q(entry.mark));
        const QString meaning = q(entry.meaning);
        const double textWidth = p.fontMetrics().horizontalAdvance(meaning);
        p.drawText(QRectF(swatch.right() + 3, y, textWidth + 2, line),
                   Qt::AlignLeft | Qt::AlignVCenter, meaning);
        // Stacked entries go down one line; side by side, the next swatch starts 14 points after
        // this entry's text.
        if (stacked) {
            y += line;
        } else {
            x = swatch.right() + 3 + textWidth + 14;
        }
    }
}

// Wrapped at word or character boundaries; gives back what did not fit, from the first line
// left out, for the next page.
QString drawMemo(QPainter& p, const QRectF& area, const QString& memo, const QString& caption) {
    // The caption sits at the top of the area, and the framed box starts 10 points below it.
    p.setFont(sheetFont(7));
    p.setPen(kCaptionColor);
    p.drawText(area, Qt::AlignLeft | Qt::AlignTop, caption);
    const QRectF box = area.adjusted(0, 10, 0, 0);
    p.setPen(QPen(kRuleColor, 0.5));
    p.drawRect(box);
    const QRectF text = box.adjusted(4, 3, -4, -3);
    const QFont font = sheetFont(9);
    p.setFont(font);
    p.setPen(Qt::black);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    double y = text.y();
    // Each newline starts a paragraph laid out on its own, so line breaks in the memo are kept.
    const QStringList paragraphs = memo.split(QLatin1Char('\n'));
    for (qsizetype k = 0; k < paragraphs.size(); ++k) {
        const QString& paragraph = paragraphs[k];
        QTextLayout layout(paragraph, font, p.device());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(text.width());
            // A box too small for even one line still takes one, so every page moves on.
            if (y + line.height() > text.bottom() && y > text.y()) {
                // The rest starts from this line's first character, followed by the later
                // paragraphs joined again by newlines.
                const qsizetype from = line.textStart();
                layout.endLayout();
                QStringList rest = paragraphs.mid(k);
                rest.front() = paragraph.mid(from);
                return rest.join(QLatin1Char('\n'));
            }
            line.setPosition(QPointF(0, y - text.y()));
            line.draw(&p, text.topLeft());
            y += line.height();
        }
        layout.endLayout();
        // An empty paragraph still takes a line's height, as a blank line in the memo.
        if (paragraph.isEmpty()) y += QFontMetricsF(font).height();
    }
    // An empty result means the whole memo fitted.
    return {};
}

// A page that only goes on with the memo.
QString paintMemoPage(QPainter& p, const QRectF& pageRect, const QString& memo,
                      const QString& caption, double pageWidthMm, double pageHeightMm) {
    // One scale for both axes keeps the page's proportions: A4 is about 595 points wide, so at 600
    // dpi its 4961-unit width gives a scale of about 8.33.
    const double scale = std::min(pageRect.width() / (pageWidthMm * kPointsPerMm),
                                  pageRect.height() / (pageHeightMm * kPointsPerMm));
    p.save();
    p.translate(pageRect.topLeft());
    p.scale(scale, scale);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A memo page has no layout of its own, only a 15 mm margin on every side around the continued
    // memo.
    constexpr double kMarginMm = 15.0;
    const QRectF area(kMarginMm * kPointsPerMm, kMarginMm * kPointsPerMm,
                      (pageWidthMm - 2 * kMarginMm) * kPointsPerMm,
                      (pageHeightMm - 2 * kMarginMm) * kPointsPerMm);
    const QString rest = drawMemo(p, area, memo, caption);
    p.restore();
    return rest;
}

// Every page of the sheet onto a device that has begun: the sheet, then the memo's rest.
template <typename Device>
void paintAllPages(QCPPainter& painter, Device& device, const QRectF& pageRect,
                   const LapSheet& sheet, Paper paper) {
    // Cut texts are not collected here; that is left to sheetTextsCut.
    QString rest = paintFirstPage(painter, pageRect, sheet, paper, nullptr);
    const PageLayout layout = layoutPage(sheet, paper);
    while (!rest.isEmpty()) {
        // Device is a QPrinter or QPdfWriter, whose newPage starts the next sheet of paper before
        // each memo page.
        device.newPage();
        rest = paintMemoPage(painter, pageRect, rest, q(sheet.memoContinuedCaption),
                             layout.pageWidth, layout.pageHeight);
    }
}

}  // namespace

Paper defaultPaper() {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    // Letter only when a default printer exists and defaults to it; no printer or any other paper
    // gives A4.
    if (!printer.isNull() && printer.defaultPageSize().id() == QPageSize::Letter)
        return Paper::Letter;
    return Paper::A4;
}

Paper paperOf(const QPrinter& printer) {
    // Any page size other than Letter, including ones the print dialog may set, is treated as A4.
    return printer.pageLayout().pageSize().id() == QPageSize::Letter ? Paper::Letter : Paper::A4;
}

namespace {

QString paintFirstPage(QCPPainter& p, const QRectF& pageRect, const LapSheet& sheet, Paper paper,
                       QStringList* cut) {
    const PageLayout layout = layoutPage(sheet, paper);
    // The millimetre layout is scaled to fit the device's page, the same way as paintMemoPage.
    const double scale = std::min(pageRect.width() / (layout.pageWidth * kPointsPerMm),
                                  pageRect.height() / (layout.pageHeight * kPointsPerMm));
    p.save();
    p.translate(pageRect.topLeft());
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QRectF title = pt(layout.title);
    p.setPen(Qt::black);
    p.setFont(sheetFont(15, true));
    p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, q(sheet.title));
    // Only 80% of the title's width counts as room, since the program's name is drawn in the
    // right-hand part of the same box.
    noteIfCut(p, q(sheet.title), title.width() * 0.8, cut);  // the program's name on the right
    p.setFont(sheetFont(8));
    p.setPen(kCaptionColor);
    p.drawText(title, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Korimet"));
    if (!sheet.raceNote.empty()) {
        p.setPen(Qt::black);
        // The race note shares the title's right side, above the program's name, and counts 45% of
        // the width as its room.
        p.drawText(title, Qt::AlignRight | Qt::AlignTop, q(sheet.raceNote));
        noteIfCut(p, q(sheet.raceNote), title.width() * 0.45, cut);
    }
    p.setPen(QPen(Qt::black, 0.8));
    p.drawLine(title.bottomLeft() + QPointF(0, 2), title.bottomRight() + QPointF(0, 2));

    // Header fields go three to a row with values at size 10.
    drawFields(p, pt(layout.header), sheet.header, 3, 10, cut);
    const QRectF stats = pt(layout.statistics);
    p.fillRect(stats, kHeadFill);
    // Half the statistics per row, rounded up, keeps them to two rows: 7 statistics make 4 per
    // row.
    drawFields(p, stats, sheet.statistics, (static_cast<int>(sheet.statistics.size()) + 1) / 2, 10,
               cut);

    if (sheet.comparison) {
        const QRectF area = pt(layout.comparison);
        p.setPen(QPen(kRuleColor, 0.5));
        p.drawRect(area);
        // The other run and what it was (date, laps, best, average) over the differences.
        const SheetComparison& c = *sheet.comparison;
        std::vector<SheetField> fields = {{c.runCaption, c.runName}};
        fields.insert(fields.end(), c.details.begin(), c.details.end());
        // The first row holds the run's name and its details, so the differences that follow wrap
        // onto the rows below: 1 name and 4 details give 5 per row.
        const int perRow = static_cast<int>(fields.size());
        fields.insert(fields.end(), c.differences.begin(), c.differences.end());
        drawFields(p, area.adjusted(0, 2, 0, -2), fields, perRow, 10, cut);
    }

    const QRectF chart = pt(layout.chart);
    drawChart(p, chart, sheet, 8);
    p.setPen(QPen(kRuleColor, 0.5));
    // The frame is drawn after the chart so the plot's painting cannot cover it.
    p.drawRect(chart);

    drawLapTable(p, layout, sheet, cut);
    drawLegend(p, pt(layout.legend), sheet);
    // The memo comes last; what does not fit is returned for continuation pages.
    QString rest = drawMemo(p, pt(layout.memo), q(sheet.memo), q(sheet.memoCaption));
    p.restore();
    return rest;
}

}  // namespace

// Paints only the first page without noting cut texts; the caller gets the memo's rest.
QString paintSheet(QCPPainter& p, const QRectF& pageRect, const LapSheet& sheet, Paper paper) {
    return paintFirstPage(p, pageRect, sheet, paper, nullptr);
}

namespace {

// The texts a first page cuts, found by painting it on a PDF page nobody keeps.
template <typename PaintPage>
QStringList textsCutOnPage(Paper paper, PaintPage paintPage) {
    // A throwaway PDF with the same 600 dpi, page size and zero margins as a saved sheet, so texts
    // are measured as they will be drawn.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QCPPainter painter;
    QStringList cut;
    // If painting cannot start, the list is returned empty, as if nothing were cut.
    if (!painter.begin(&writer)) return cut;
    paintPage(painter, QRectF(0, 0, writer.width(), writer.height()), &cut);
    painter.end();
    return cut;
}

}  // namespace

QStringList sheetTextsCut(const LapSheet& sheet, Paper paper) {
    return textsCutOnPage(paper, [&](QCPPainter& p, const QRectF& page, QStringList* cut) {
        paintFirstPage(p, page, sheet, paper, cut);
    });
}

bool printSheet(QPrinter& printer, const LapSheet& sheet) {
    // Full-page mode makes the page rectangle the whole paper, matching the zero-margin PDF,
    // rather than only the printable area.
    printer.setFullPage(true);
    QCPPainter painter;
    if (!painter.begin(&printer)) return false;
    paintAllPages(painter, printer, QRectF(0, 0, printer.width(), printer.height()), sheet,
                  paperOf(printer));
    return painter.end();
}

QImage renderChartPicture(const LapSheet& sheet, double scale) {
    // Pixel size is the base size times the scale, rounded; with the device pixel ratio set to the
    // same scale, all drawing below stays in base units.
    QImage image(static_cast<int>(std::lround(kChartPictureSize.width() * scale)),
                 static_cast<int>(std::lround(kChartPictureSize.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QCPPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A picture shared on its own still says whose run it shows.
    constexpr double kTitleHeight = 28.0;
    painter.setFont(sheetFont(14, true));
    painter.setPen(Qt::black);
    // The title runs 10 units in from each side in a 28-unit band; the chart takes the height
    // under it.
    painter.drawText(QRectF(10, 0, kChartPictureSize.width() - 20, kTitleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, q(sheet.chartTitle));
    drawChart(painter,
              QRectF(0, kTitleHeight, kChartPictureSize.width(),
                     kChartPictureSize.height() - kTitleHeight),
              sheet, 11);
    painter.end();
    return image;
}

SheetBytes sheetPdfBytes(const LapSheet& sheet, Paper paper) {
    // Drawn whole in memory first: a failure half way never reaches the disk.
    QByteArray bytes;
    {
        // The inner scope destroys the painter's writer and buffer before the bytes are handed
        // back.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(q(sheet.title));
        writer.setCreator(QStringLiteral("Korimet"));
        writer.setResolution(600);
        writer.setPageSize(QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QCPPainter painter;
        // A failed start or end gives empty bytes marked as failed, and written then reports a
        // paint failure.
        if (!painter.begin(&writer)) return {{}, false};
        paintAllPages(painter, writer, QRectF(0, 0, writer.width(), writer.height()), sheet, paper);
        if (!painter.end()) return {{}, false};
    }
    return {bytes, true};
}

SheetBytes chartPngBytes(const LapSheet& sheet, int width) {
    // The scale is the wanted width over the base width: twice the base width gives a scale of 2.
    const QImage image =
        renderChartPicture(sheet, width / static_cast<double>(kChartPictureSize.width()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into a memory buffer; a failed encode is reported like a failed drawing.
    if (!image.save(&buffer, "PNG")) return {{}, false};
    return {bytes, true};
}

namespace {

SheetWriteResult written(const SheetBytes& drawn, const QString& path) {
    // When drawing failed, only the paint-failure flag is set, with no system error, and no file
    // is touched.
    if (!drawn) return {false, true, 0, false};
    // The bytes go through writeOutputFile as one view; its outcome is turned into a result by
    // sheetWriteResultOf.
    return sheetWriteResultOf(
        drawn, writeOutputFile(systemPath(path),
                               std::string_view(drawn.bytes.constData(),
                                                static_cast<std::size_t>(drawn.bytes.size()))));
}
}  // namespace

// ---- The day sheet ----

namespace {

// The memos as paragraphs, each run's time before its first line.
QString dayMemoText(const DaySheet& sheet) {
    QStringList paragraphs;
    for (const DaySheetRun& run : sheet.runs) {
        // Runs without a memo are left out altogether.
        if (run.memo.empty()) continue;
        // The run's time, from its Time column, and two spaces open its memo; a memo with its own
        // newlines carries the time only on its first paragraph.
        paragraphs << q(run.cells[static_cast<std::size_t>(DayColumn::Time)]) +
                          QStringLiteral("  ") + q(run.memo);
    }
    return paragraphs.join(QLatin1Char('\n'));
}

// The height (in the painter's points) the memo box of drawMemo needs for `memo` at `width`.
double memoBoxHeight(QPainter& p, const QString& memo, double width) {
    const QFont font = sheetFont(9);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // This must follow drawMemo's own insets: 3 points above and below the text, and 4 on each
    // side, hence width minus 8. If they differ, the box and the overflow disagree.
    double height = 6;  // the box's inner margins, as drawMemo leaves them
    for (const QString& paragraph : memo.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font, p.device());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Lines are counted without a bottom limit, giving the height the whole memo needs.
            line.setLineWidth(width - 8);
            height += line.height();
        }
        layout.endLayout();
        if (paragraph.isEmpty()) height += QFontMetricsF(font).height();
    }
    return height;
}

// A small caption over a part of the page; gives back the part's room below it.
QRectF captioned(QPainter& p, const QRectF& area, const std::string& caption, QStringList* cut) {
    p.setFont(sheetFont(7));
    p.setPen(kCaptionColor);
    p.drawText(area, Qt::AlignLeft | Qt::AlignTop, q(caption));
    noteIfCut(p, q(caption), area.width(), cut);
    // The caption takes the top 12 points; the returned area is the rest.
    return area.adjusted(0, 12, 0, 0);
}

void drawDayTable(QPainter& p, const DayPageLayout& layout, const DaySheet& sheet,
                  QStringList* cut) {
    const QRectF area = captioned(p, pt(layout.table), sheet.tableCaption, cut);
    const double row = layout.rowHeight * kPointsPerMm;
    std::vector<double> widths;
    // Column widths come from the layout in millimetres and are converted to points once.
    for (double w : layout.columnWidths) widths.push_back(w * kPointsPerMm);
    const auto drawRow = [&](double y, const std::vector<std::string>& cells, bool heading) {
        double x = area.x();
        const QRectF whole(x, y, area.width(), row);
        if (heading) p.fillRect(whole, kHeadFill);
        // Rows packed for a day of very many runs take a smaller text.
        p.setFont(sheetFont(layout.rowHeight >= 4.0 ? 8 : 7, heading));
        // Cells beyond the last column width are not drawn.
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            const QRectF cell(x, y, widths[c], row);
            p.setPen(QPen(kRuleColor, 0.5));
            p.drawRect(cell);
            p.setPen(Qt::black);
            const QString text = q(cells[c]);
            p.drawText(cell, Qt::AlignCenter, text);
            // Room is the cell's width less 4 points, leaving a small margin at each side.
            noteIfCut(p, text, cell.width() - 4, cut);
            x += widths[c];
        }
    };
    // The heading row is filled and bold, and each run's row follows directly below the previous
    // one.
    drawRow(area.y(), sheet.columns, true);
    double y = area.y() + row;
    for (const DaySheetRun& run : sheet.runs) {
        drawRow(y, run.cells, false);
        y += row;
    }
}

QString paintDayFirstPage(QCPPainter& p, const QRectF& pageRect, const DaySheet& sheet, Paper paper,
                          QStringList* cut) {
    // A first layout without memo height only gives the memo's width; the memo is then measured at
    // that width and the page laid out again with the height it wants.
    const DayPageLayout first = layoutDayPage(sheet, paper, 0);
    const double scale = std::min(pageRect.width() / (first.pageWidth * kPointsPerMm),
                                  pageRect.height() / (first.pageHeight * kPointsPerMm));
    p.save();
    p.translate(pageRect.topLeft());
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QString memos = dayMemoText(sheet);
    const double wanted =
        memos.isEmpty() ? 0.0 : memoBoxHeight(p, memos, first.memo.width * kPointsPerMm);
    // The measured height goes back to millimetres, the unit layoutDayPage works in.
    const DayPageLayout layout = layoutDayPage(sheet, paper, wanted / kPointsPerMm);

    const QRectF title = pt(layout.title);
    p.setPen(Qt::black);
    p.setFont(sheetFont(15, true));
    p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, q(sheet.title));
    noteIfCut(p, q(sheet.title), title.width() * 0.8, cut);  // the program's name on the right
    p.setFont(sheetFont(8));
    p.setPen(kCaptionColor);
    p.drawText(title, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Korimet"));
    p.setPen(QPen(Qt::black, 0.8));
    p.drawLine(title.bottomLeft() + QPointF(0, 2), title.bottomRight() + QPointF(0, 2));

    // Car, date, runs and laps over the day's best, the personal best and the difference.
    const QRectF header = pt(layout.header);
    // Up to four fields form the upper half; a header of 7 fields puts 4 above and the other 3
    // below in one row.
    const std::vector<SheetField> upper(
        sheet.header.begin(), sheet.header.begin() + std::min<std::size_t>(4, sheet.header.size()));
    const std::vector<SheetField> lower(
        sheet.header.begin() + static_cast<std::ptrdiff_t>(upper.size()), sheet.header.end());
    drawFields(p, QRectF(header.x(), header.y(), header.width(), header.height() / 2), upper, 4, 10,
               cut);
    const QRectF best(header.x(), header.center().y(), header.width(), header.height() / 2);
    p.fillRect(best, kHeadFill);
    // The lower row holds all remaining fields in one row, with at least one per row so an empty
    // list never divides by zero.
    drawFields(p, best, lower, std::max<int>(1, static_cast<int>(lower.size())), 10, cut);

    const QRectF chartArea = captioned(p, pt(layout.chart), sheet.trendCaption, cut);
    // A third series name means the chart carries the personal best, drawn as the reference series
    // at index 2.
    const bool withPersonalBest = sheet.seriesNames.size() > 2;
    drawChart(p, chartArea, sheet.trend, sheet.seriesNames, std::string(), 8,
              withPersonalBest ? std::optional<int>(2) : std::nullopt);
    p.setPen(QPen(kRuleColor, 0.5));
    p.drawRect(chartArea);

    drawDayTable(p, layout, sheet, cut);
    QString rest;
    // With no memos at all, the memo area shows its caption and the no-memo text instead of an
    // empty box.
    if (memos.isEmpty()) {
        const QRectF area = captioned(p, pt(layout.memo), sheet.memoCaption, cut);
        p.setFont(sheetFont(9));
        p.setPen(kCaptionColor);
        p.drawText(area.adjusted(4, 3, -4, 0), Qt::AlignLeft | Qt::AlignTop, q(sheet.noMemoText));
        noteIfCut(p, q(sheet.noMemoText), area.width() - 8, cut);
    } else {
        rest = drawMemo(p, pt(layout.memo), memos, q(sheet.memoCaption));
    }
    p.restore();
    return rest;
}

}  // namespace

QStringList daySheetTextsCut(const DaySheet& sheet, Paper paper) {
    return textsCutOnPage(paper, [&](QCPPainter& p, const QRectF& page, QStringList* cut) {
        paintDayFirstPage(p, page, sheet, paper, cut);
    });
}

SheetBytes daySheetPdfBytes(const std::vector<DaySheet>& sheets, Paper paper) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // The document's title is the first sheet's; an empty list leaves it unset.
        if (!sheets.empty()) writer.setTitle(q(sheets.front().title));
        writer.setCreator(QStringLiteral("Korimet"));
        writer.setResolution(600);
        writer.setPageSize(QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QCPPainter painter;
        if (!painter.begin(&writer)) return {{}, false};
        const QRectF page(0, 0, writer.width(), writer.height());
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            // Every day sheet after the first starts on a new page.
            if (i > 0) writer.newPage();
            QString rest = paintDayFirstPage(painter, page, sheets[i], paper, nullptr);
            // Laid out with no memo height only to get the page's size for the continuation pages.
            const DayPageLayout layout = layoutDayPage(sheets[i], paper, 0);
            while (!rest.isEmpty()) {
                writer.newPage();
                rest = paintMemoPage(painter, page, rest, q(sheets[i].memoContinuedCaption),
                                     layout.pageWidth, layout.pageHeight);
            }
        }
        if (!painter.end()) return {{}, false};
    }
    return {bytes, true};
}

SheetWriteResult writeDaySheetPdf(const std::vector<DaySheet>& sheets, Paper paper,
                                  const QString& path) {
    // Draws the whole PDF in memory, then writes it as one file.
    return written(daySheetPdfBytes(sheets, paper), path);
}

SheetWriteResult sheetWriteResultOf(const SheetBytes& drawn, const DurableWrite& w) {
    if (!drawn) return {false, true, 0, false};
    // A directory where the file should be is reported as EISDIR, so the message uses the system's
    // wording rather than the not-an-output text.
    if (w.status == DurableWrite::Status::NotAFile && w.found == FileKind::Directory)
        return {false, false, EISDIR, false};  // said as the system says it
    // Success follows the write; any other not-a-file outcome sets the last flag, and the system
    // error is kept as given.
    return {static_cast<bool>(w), false, w.error, w.status == DurableWrite::Status::NotAFile};
}

SheetWriteResult writeSheetPdf(const LapSheet& sheet, Paper paper, const QString& path) {
    return written(sheetPdfBytes(sheet, paper), path);
}

// The width is in pixels of the saved picture; the chart scales to it from its base size.
SheetWriteResult writeChartPng(const LapSheet& sheet, int width, const QString& path) {
    return written(chartPngBytes(sheet, width), path);
}

}  // namespace korimet
