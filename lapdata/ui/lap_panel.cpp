/*
 * Builds the lap panel's controls on a host widget and keeps them in step with a RunSession.
 * Session signals drive it: a replaced run refreshes the captions and marks and, unless it came
 * from the template, redraws everything through showLapData. Corrected laps redraw, changed marks
 * only renew the grid's corner marks, and a language change re-words the race line and the spoken
 * descriptions. showLapData copies a LapView's texts, cell colours, statistics and chart into the
 * controls, and showComparison overlays a comparison until the next redraw. The screen-reader
 * descriptions are rebuilt from what the grid and labels show, so they must follow any change to
 * them.
 */
#include "lapdata/ui/lap_panel.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <array>

#include "common/ui/accessibility.h"
#include "common/ui/ui_fonts.h"
#include "common/ui/ui_text.h"
#include "lapdata/race_walk.h"
#include "lapdata/ui/lap_chart.h"
#include "lapdata/ui/lap_grid.h"
#include "lapdata/ui/lap_marks.h"
#include "lapdata/ui/lap_panel_texts.h"
#include "session/run_session.h"

namespace korimet {

namespace {

constexpr QRgb kShapeGrey = 0xC0C0C0;
constexpr QRgb kYellow = 0xFFFF00;
constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kBlack = 0x000000;

// Row heights before and after the first run; the columns stay as designed.
constexpr double kRowTwipsAtStart = 230;
constexpr double kRowTwips = 220;
// One width per grid column, in twips, applied by both prepareLapGrid and showLapData.
constexpr std::array<double, LapGrid::kColumns> kColumnTwips = {400, 900, 400, 900};

QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The panel is a QObject child of the host, so Qt deletes it with the host. The controls are built
// before any signal is connected, so every slot finds them in place.
LapPanel::LapPanel(RunSession& session, QWidget& host)
    : QObject(&host), session_(session), host_(host) {
    buildControls(host);
    connect(&session_, &RunSession::runReplaced, this, &LapPanel::onRunReplaced);
    connect(&session_, &RunSession::lapsCorrected, this, &LapPanel::showLapData);
    connect(&session_, &RunSession::lapMarksChanged, this, &LapPanel::showLapMarks);
    // These three rebuild their words through uiText from stored state (raceLine_, the cell
    // colours and marks, and the label texts), so they need no new data from the session.
    connect(&session_, &RunSession::languageChanged, this, [this] {
        showRaceLine();
        describeLapCells();
        describeChart();
    });
}

void LapPanel::buildControls(QWidget& host) {
    // Frames first, so that the labels inside them are drawn on top.
    auto makeFrame = [&host](const char* name) {
        auto* frame = new QFrame(&host);  // owned by the host
        frame->setObjectName(name);
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(1);
        setTextColor(*frame, kShapeGrey);
        return frame;
    };
    controls_.runBlockFrame = makeFrame("Shape1");
    controls_.lapBlockFrame = makeFrame("Shape4");

    // Each entry gives the LapPanelControls field to store the label in (a pointer to member), its
    // object name, its fixed caption or "" for a value label, its colour and whether it is bold.
    struct LabelLook {
        QLabel* LapPanelControls::*member;
        const char* name;
        const char* text;
        QRgb color;
        bool bold;
    };
    const LabelLook labels[] = {
        {&LapPanelControls::modelLabel, "Label2", "", kYellow, true},
        {&LapPanelControls::versionLabel, "Label3", "", kYellow, true},
        {&LapPanelControls::carIdCaption, "Label10", texts::kCarIdCaption, kBlack, true},
        {&LapPanelControls::carIdLabel, "Label4", "", kBlack, false},
        {&LapPanelControls::lapCountCaption, "Label11", texts::kLapCountCaption, kBlack, true},
        {&LapPanelControls::lapCountLabel, "Label5", "", kBlack, false},
        {&LapPanelControls::targetCaption, "Label1", texts::kTargetCaption, kBlack, true},
        {&LapPanelControls::targetLabel, "Label6", "", kYellow, false},
        {&LapPanelControls::bestCaption, "Label16", texts::kBestCaption, kBlack, true},
        {&LapPanelControls::bestLapLabel, "Label17", "", kBlue, false},
        {&LapPanelControls::bestDiffLabel, "Label25", "", kBlack, false},
        {&LapPanelControls::worstCaption, "Label20", texts::kWorstCaption, kBlack, true},
        {&LapPanelControls::worstLapLabel, "Label21", "", kRed, false},
        {&LapPanelControls::worstDiffLabel, "Label26", "", kBlack, false},
        {&LapPanelControls::averageCaption, "Label18", texts::kAverageCaption, kBlack, true},
        {&LapPanelControls::averageLapLabel, "Label19", "", kBlack, false},
        {&LapPanelControls::averageDiffLabel, "Label27", "", kBlack, false},
    };
    for (const LabelLook& entry : labels) {
        auto* label = new QLabel(&host);  // owned by the host
        // Only captions get a fixed text here; value labels stay blank until showValueText fills
        // them.
        if (*entry.text) setFixedText(label, entry.text);
        label->setObjectName(entry.name);
        label->setFont(japaneseGothicFont(12, entry.bold));
        setTextColor(*label, entry.color);
        // The label is stored through the pointer to member, so the table alone decides which
        // field of controls_ is set.
        controls_.*entry.member = label;
    }

    QLabel* raceLine = new QLabel(&host);  // owned by the host
    raceLine->setObjectName("Label7");
    QPalette white = raceLine->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    raceLine->setPalette(white);
    // Without auto-fill, the palette's Window colour is not painted, and the white background
    // would not show.
    raceLine->setAutoFillBackground(true);
    controls_.raceLineLabel = raceLine;

    controls_.lapGrid = new LapGrid(&host);  // owned by the host
    controls_.lapGrid->setObjectName("MSFlexGrid1");
    controls_.lapGrid->setFont(japaneseGothicFont(9));
    // The delegate is parented to the grid, so it is destroyed with the grid. setItemDelegate
    // makes it paint every cell.
    lapMarks_ = new LapMarkDelegate(controls_.lapGrid);  // owned by the grid
    controls_.lapGrid->setItemDelegate(lapMarks_);

    controls_.lapChart = new LapChart(&host);  // owned by the host
    controls_.lapChart->setObjectName("MSChart1");
}

void LapPanel::onRunReplaced(const RunChange& change) {
    controls_.modelLabel->setText(session_.modelCaption());
    controls_.versionLabel->setText(session_.sourceCaption());
    // The marks are set before showLapData, so that describeLapCells, which showLapData calls,
    // already reads the new run's marks.
    lapMarks_->setMarks(session_.lapMarks());
    // The template fills the record before the grid is prepared and is not drawn.
    if (change.origin != RunOrigin::Template) showLapData();
}

void LapPanel::prepareLapGrid() {
    LapGrid& grid = *controls_.lapGrid;
    grid.setRowHeightTwips(-1, kRowTwipsAtStart);
    for (int c = 0; c < LapGrid::kColumns; ++c) {
        grid.setColWidthTwips(c, kColumnTwips[static_cast<std::size_t>(c)]);
    }
    // emptyGridCells must supply at least kRows rows of kColumns texts. Header row 0 is written
    // like the other rows.
    const auto cells = emptyGridCells();
    for (int r = 0; r < LapGrid::kRows; ++r) {
        for (int c = 0; c < LapGrid::kColumns; ++c) {
            grid.setTextMatrix(r, c,
                               qs(cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
        }
    }
    grid.setVisible(false);
}

void LapPanel::showLapData() {
    const LapView view = buildLapView(session_.currentData());
    LapGrid& grid = *controls_.lapGrid;

    // Hidden while its cells are rewritten one by one, so no half-drawn table shows.
    const bool gridHadFocus = grid.hasFocus();
    grid.setVisible(false);
    // From the first redraw on, the row height is kRowTwips (220) instead of the kRowTwipsAtStart
    // (230) used before any run.
    grid.setRowHeightTwips(-1, kRowTwips);
    for (int c = 0; c < LapGrid::kColumns; ++c) {
        grid.setColWidthTwips(c, kColumnTwips[static_cast<std::size_t>(c)]);
    }
    for (std::size_t r = 0; r < view.cells.size(); ++r) {
        for (std::size_t c = 0; c < view.cells[r].size(); ++c) {
            const int row = static_cast<int>(r);
            const int column = static_cast<int>(c);
            grid.setTextMatrix(row, column, qs(view.cells[r][c]));
            // Row 0 is the header and keeps its own colour. Body cells take the view's colour,
            // which describeLapCells later reads back to put the cell into words.
            if (row > 0) grid.setCellBackColor(row, column, view.colors[r][c]);
        }
    }

    statistics_ = view.stats;
    // statistics_ is always replaced. raceTotal_ and the chart table keep their previous values
    // when the view brings none, while the chart's visibility always follows the view.
    if (view.raceTotal) raceTotal_ = *view.raceTotal;
    if (view.chart) {
        chartData_ = *view.chart;
        controls_.lapChart->setChartData(chartData_);
    }
    controls_.lapChart->setVisible(view.chartVisible);

    showValueText(*controls_.carIdLabel, qs(view.carText));
    showValueText(*controls_.lapCountLabel, qs(view.lapCountText));
    showValueText(*controls_.targetLabel, qs(view.targetText));
    showValueText(*controls_.bestLapLabel, qs(view.bestText));
    showValueText(*controls_.worstLapLabel, qs(view.worstText));
    showValueText(*controls_.averageLapLabel, qs(view.averageText));
    // A redraw ends any comparison: the difference labels are blanked and differences_ is cleared,
    // so describeChart leaves out the comparison sentence.
    showValueText(*controls_.bestDiffLabel, {});
    showValueText(*controls_.worstDiffLabel, {});
    showValueText(*controls_.averageDiffLabel, {});
    differences_ = {};
    setRaceLine(qs(view.raceLine));
    // Both descriptions read what was just written here: the cell colours and marks, and the three
    // statistic labels.
    describeLapCells();
    describeChart();

    grid.setVisible(true);
    // Hiding it sent the focus on; a reader moving through the laps stays in them.
    if (gridHadFocus) grid.setFocus(Qt::OtherFocusReason);
    // Drawn now, before the next byte or event: a download shows the moment it arrives.
    host_.repaint();
}

// Marks change without a redraw: the cell texts and colours stay, and only the delegate's marks
// and the spoken descriptions are renewed. The viewport is then asked to repaint, so the triangles
// follow.
void LapPanel::showLapMarks() {
    lapMarks_->setMarks(session_.lapMarks());
    describeLapCells();
    controls_.lapGrid->viewport()->update();
}

// What the colours and the corner marks say, in words, as each cell's description.
void LapPanel::describeLapCells() {
    LapGrid& grid = *controls_.lapGrid;
    for (int row = 1; row < LapGrid::kRows; ++row) {
        for (int column = 0; column < LapGrid::kColumns; ++column) {
            QStringList meaning;
            switch (grid.cellBackColor(row, column)) {
                case kCellBest:
                    meaning.append(uiText(texts::kBestLapMeaning));
                    break;
                case kCellWorst:
                    meaning.append(uiText(texts::kWorstLapMeaning));
                    break;
                case kCellTarget:
                    meaning.append(uiText(texts::kTargetLapMeaning));
                    break;
                default:
                    break;
            }
            // For example, a best lap that was corrected is described as the best meaning, the
            // separator, then the corrected tip. A cell with neither gets an empty description,
            // which replaces any earlier one.
            const char* mark = lapMarkTip(lapMarks_->markAt(row, column));
            if (*mark) meaning.append(uiText(mark));
            grid.setCellDescription(row, column, meaning.join(uiText(texts::kSpokenSeparator)));
        }
    }
}

void LapPanel::describeChart() {
    LapChart& chart = *controls_.lapChart;
    // Built from the labels' displayed texts, so it must run after showLapData or showComparison
    // has set them.
    QString summary = uiText(texts::kLapChartSummary)
                          .arg(controls_.bestLapLabel->text(), controls_.worstLapLabel->text(),
                               controls_.averageLapLabel->text());
    // An empty differences_.best is taken to mean no comparison is shown; showLapData clears it
    // and showComparison sets it.
    if (!differences_.best.empty()) {
        summary +=
            uiText(texts::kLapChartComparisonSummary)
                .arg(qs(differences_.best), qs(differences_.worst), qs(differences_.average));
    }
    // Qt tells a running reader of the change.
    if (chart.accessibleDescription() != summary) chart.setAccessibleDescription(summary);
}

void LapPanel::setRaceLine(const QString& line) {
    // The line is stored untranslated, so each language change replaces words in the original,
    // never in a line that is already translated.
    raceLine_ = line;
    showRaceLine();
}

// The line is made in Japanese by the core; only its word changes with the language, the
// minutes, laps and time stay as they are.
void LapPanel::showRaceLine() {
    QString shown = raceLine_;
    // Each occurrence of the suffix is swapped for the current language's word; a line without it
    // is shown unchanged.
    shown.replace(QString::fromUtf8(kRaceLineMinutesSuffix), uiText(kRaceLineMinutesSuffix));
    showValueText(*controls_.raceLineLabel, shown);
}

// The comparison table also becomes chartData(), and the chart is shown even if the last redraw
// hid it. All of this lasts only until the next showLapData.
void LapPanel::showComparison(const ChartTable& chart, const DifferenceTexts& differences) {
    chartData_ = chart;
    controls_.lapChart->setChartData(chartData_);
    controls_.lapChart->setVisible(true);
    showValueText(*controls_.bestDiffLabel, qs(differences.best));
    showValueText(*controls_.worstDiffLabel, qs(differences.worst));
    showValueText(*controls_.averageDiffLabel, qs(differences.average));
    differences_ = differences;
    describeChart();
    host_.repaint();
}

}  // namespace korimet
