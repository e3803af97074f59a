/*
 * Drives a shown LapChart through its public calls and hand-built mouse events, then checks what
 * it exposes: the tab-separated text copy, series and category labels, point values, the
 * value-axis range and ticker, legend placement, and the axis and point click signals. Each test
 * gets a fresh chart, sized and shown in SetUp, so checks on pixel positions and axis rectangles
 * work against real geometry. Tests that click or read layout rectangles call replot first, so the
 * plot's layout matches the table just set.
 */
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QApplication>
#include <QMouseEvent>

#include "lapdata/ui/lap_chart.h"

namespace korimet {
namespace {

// Builds a one-series table whose rows are labelled lap0, lap1 and so on in order; an empty list
// gives an empty table, which the many-laps test relies on before appending its own rows.
ChartTable lapTable(std::initializer_list<double> laps) {
    ChartTable table;
    int r = 0;
    for (double lap : laps) table.push_back({"lap" + std::to_string(r++), {lap}});
    return table;
}

class LapChartTest : public ::testing::Test {
  protected:
    // The chart must be shown and pending events processed before any test runs, so the plot has a
    // real size for coordsToPixels and axis rectangles.
    void SetUp() override {
        chart.resize(450, 260);
        chart.show();
        QApplication::processEvents();
    }

    // Sends a press and then a release straight to the plot widget at a widget-local point; the
    // release passes NoButton as the held buttons because the left button is no longer down.
    void click(QPointF at) {
        QWidget* target = chart.plot();
        const QPointF global = target->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }

    LapChart chart;
};

// Each point in its own row and column, a gap left empty, times as the grid writes them; a
// point edited on the chart is copied as it is drawn.
TEST_F(LapChartTest, DataAsTextHasARowPerCategoryAndAColumnPerSeries) {
    // The header is LAP and then one Car column per series; each row is the category label and
    // then times in the long minute form. A missing value leaves an empty cell, and row 3, with
    // fewer values than series, ends in an empty trailing cell. An empty table still yields the
    // header with the default Car1.
    const struct {
        ChartTable table;
        const char* text;
    } cases[] = {
        {{}, "LAP\tCar1\n"},
        {lapTable({61.5, 62.25}), "LAP\tCar1\nlap0\t01m01s50\nlap1\t01m02s25\n"},
        {{{"1", {61.0, 59.5}}, {"2", {std::nullopt, 60.0}}, {"3", {62.0}}},
         "LAP\tCar1\tCar2\n1\t01m01s00\t00m59s50\n2\t\t01m00s00\n3\t01m02s00\t\n"},
    };
    for (const auto& c : cases) {
        chart.setChartData(c.table);
        EXPECT_EQ(chart.dataAsText(), QString::fromUtf8(c.text)) << c.text;
    }
    // After an edit the copy shows 70.0 as 01m10s00, so the text is read from the plotted points
    // and not from the table that was passed in.
    chart.setChartData(lapTable({61.5, 62.25}));
    ASSERT_TRUE(chart.setPointValue(0, 1, 70.0));
    EXPECT_EQ(chart.dataAsText(), "LAP\tCar1\nlap0\t01m01s50\nlap1\t01m10s00\n");
}

// Before any data the chart holds one empty series named Car1, which is why the empty table's text
// still has a Car1 column.
TEST_F(LapChartTest, OneSeriesNamedCar1BeforeAnyData) {
    EXPECT_EQ(chart.seriesCount(), 1);
    EXPECT_EQ(chart.seriesName(0), "Car1");
    EXPECT_EQ(chart.pointCount(0), 0);
}

TEST_F(LapChartTest, TableReplacesEverythingAndEmptyCellsAreGaps) {
    chart.setChartData(
        {{"lap0", {61.0, 60.5}}, {"Best", {std::nullopt, 59.0}}, {"Worst", {64.0, std::nullopt}}});
    ASSERT_EQ(chart.seriesCount(), 2);
    EXPECT_EQ(chart.seriesName(1), "Car2");
    EXPECT_EQ(chart.categoryLabels(), (QStringList{"lap0", "Best", "Worst"}));
    EXPECT_EQ(chart.pointValue(0, 0), 61.0);
    EXPECT_EQ(chart.pointValue(0, 1), std::nullopt);
    EXPECT_EQ(chart.pointValue(1, 2), std::nullopt);
    EXPECT_EQ(chart.pointValue(1, 1), 59.0);

    // A one-series table removes Car2 entirely rather than leaving it empty, and the text ticker's
    // tick at key 1 reads lap1, so categories are keyed by row index.
    chart.setChartData(lapTable({70.0, 71.0}));
    ASSERT_EQ(chart.seriesCount(), 1);
    EXPECT_EQ(chart.pointCount(0), 2);
    EXPECT_EQ(chart.categoryLabels(), (QStringList{"lap0", "lap1"}));
    auto* ticker = dynamic_cast<QCPAxisTickerText*>(chart.plot()->xAxis->ticker().data());
    ASSERT_NE(ticker, nullptr);
    EXPECT_EQ(ticker->ticks().value(1), "lap1");
}

// For laps from 61.2 to 61.5 the range may pad less than 1.2 below and less than 1.0 above,
// keeping tenths visible. A single lap must still get a span of nonzero width.
TEST_F(LapChartTest, ValueAxisHugsTheLapsSoTenthsShow) {
    chart.setChartData(lapTable({61.2, 61.5, 61.3}));
    EXPECT_GT(chart.valueMinimum(), 60.0);
    EXPECT_LT(chart.valueMinimum(), 61.2);
    EXPECT_GT(chart.valueMaximum(), 61.5);
    EXPECT_LT(chart.valueMaximum(), 62.5);
    // One lap alone still gets a range around it.
    chart.setChartData(lapTable({75.0}));
    EXPECT_LT(chart.valueMinimum(), 75.0);
    EXPECT_GT(chart.valueMaximum(), 75.0);
}

// A fixed 60 to 120 range ignores a later table reaching 30 and 200. The fixed ticker's step is
// (120 - 60) / 10 = 6. Asking for auto brings back a range that encloses the data.
TEST_F(LapChartTest, FixedRangeSurvivesLaterTablesUntilAutoIsAsked) {
    chart.setFixedValueRange(60.0, 120.0);
    chart.setChartData(lapTable({30.0, 200.0}));
    EXPECT_TRUE(chart.isValueRangeFixed());
    EXPECT_DOUBLE_EQ(chart.valueMinimum(), 60.0);
    EXPECT_DOUBLE_EQ(chart.valueMaximum(), 120.0);
    auto* ticker = dynamic_cast<QCPAxisTickerFixed*>(chart.plot()->yAxis->ticker().data());
    ASSERT_NE(ticker, nullptr);
    EXPECT_DOUBLE_EQ(ticker->tickStep(), 6.0);  // 10 major divisions
    chart.setAutoValueRange();
    EXPECT_FALSE(chart.isValueRangeFixed());
    EXPECT_LT(chart.valueMinimum(), 30.0);
    EXPECT_GT(chart.valueMaximum(), 200.0);
}

// The right axis mirrors the left both under the automatic range and under a fixed one.
TEST_F(LapChartTest, SecondaryAxisFollowsTheValueAxis) {
    chart.setChartData(lapTable({61.0, 65.0}));
    EXPECT_EQ(chart.plot()->yAxis2->range(), chart.plot()->yAxis->range());
    chart.setFixedValueRange(50.0, 70.0);
    EXPECT_EQ(chart.plot()->yAxis2->range(), chart.plot()->yAxis->range());
}

// The edit changes only the chart: the caller's table keeps 62.0 while the auto range grows past
// 90. A point index of 3 (only three points), series 1 (only one series) and a NaN value are each
// refused with false.
TEST_F(LapChartTest, PointValueChangesThePlotOnly) {
    const ChartTable table = lapTable({61.0, 62.0, 63.0});
    chart.setChartData(table);
    EXPECT_TRUE(chart.setPointValue(0, 1, 90.0));
    EXPECT_EQ(chart.pointValue(0, 1), 90.0);
    EXPECT_GT(chart.valueMaximum(), 90.0);
    EXPECT_EQ(table[1].values[0], 62.0);
    EXPECT_FALSE(chart.setPointValue(0, 3, 1.0));
    EXPECT_FALSE(chart.setPointValue(1, 0, 1.0));
    EXPECT_FALSE(chart.setPointValue(0, 0, std::numeric_limits<double>::quiet_NaN()));
}

// Sixty rows with values cycling from 60 to 66, two of them relabelled. The shown labels may be
// thinned, but Best and Worst must survive, while categoryLabels still holds all sixty.
TEST_F(LapChartTest, ManyLapsKeepBestAndWorstLabelsReadable) {
    ChartTable table = lapTable({});
    for (int r = 0; r < 60; ++r) table.push_back({"lap" + std::to_string(r), {60.0 + r % 7}});
    table[17].label = "Best";
    table[42].label = "Worst";
    chart.setChartData(table);
    const QStringList shown = chart.shownCategoryLabels();
    EXPECT_TRUE(shown.contains("Best"));
    EXPECT_TRUE(shown.contains("Worst"));
    EXPECT_EQ(chart.categoryLabels().size(), 60);
}

TEST_F(LapChartTest, AxisClicksReportTheAxisIdentifier) {
    chart.setChartData(lapTable({61.0, 62.0, 63.0}));
    chart.plot()->replot();
    std::vector<int> ids;
    QObject::connect(&chart, &LapChart::axisClicked, [&ids](int id) { ids.push_back(id); });
    // Each click lands 3 or 4 pixels outside an edge of the axis rectangle: left gives id 1, right
    // gives id 2, bottom gives id 0, and each click must emit exactly one signal.
    const QRect plotArea = chart.plot()->axisRect()->rect();
    const struct {
        QPointF at;
        int id;
    } cases[] = {{{plotArea.left() - 3.0, plotArea.center().y() * 1.0}, 1},
                 {{plotArea.right() + 4.0, plotArea.center().y() * 1.0}, 2},
                 {{plotArea.center().x() * 1.0, plotArea.bottom() + 4.0}, 0}};
    for (const auto& c : cases) {
        ids.clear();
        click(c.at);
        EXPECT_EQ(ids, std::vector<int>{c.id});
    }
}

TEST_F(LapChartTest, PointClickReportsSeriesAndPoint) {
    chart.setChartData({{"lap0", {61.0, 66.0}}, {"lap1", {62.0, 64.0}}, {"lap2", {63.0, 65.0}}});
    chart.plot()->replot();
    std::vector<std::pair<int, int>> picks;
    QObject::connect(&chart, &LapChart::pointClicked,
                     [&picks](int series, int point) { picks.emplace_back(series, point); });
    // The middle point: the legend sits over the top right corner.
    click(chart.plot()->graph(1)->coordsToPixels(1, 64.0));
    // The two clicks must report series then point index, in click order: (1, 1) for the first and
    // (0, 0) for the second.
    click(chart.plot()->graph(0)->coordsToPixels(0, 61.0));
    EXPECT_EQ(picks, (std::vector<std::pair<int, int>>{{1, 1}, {0, 0}}));
}

TEST_F(LapChartTest, TheLegendOfAComparisonCoversNoPoint) {
    chart.setChartData(lapTable({61.0, 62.0, 63.0}));
    chart.plot()->replot();
    // The single-series axis rectangle is kept for comparison once the legend goes away again.
    const QRect aloneArea = chart.plot()->axisRect()->rect();

    // The second run's slowest laps at the right, where a corner legend used to sit.
    ChartTable table;
    for (int r = 0; r < 12; ++r) {
        table.push_back({"lap" + std::to_string(r), {60.0 + 0.1 * r, 60.0 + 0.5 * r}});
    }
    chart.setChartData(table);
    chart.plot()->replot();
    const QCPLegend* legend = chart.plot()->legend;
    ASSERT_TRUE(legend->visible());
    const QRect legendRect = legend->outerRect();
    ASSERT_FALSE(legendRect.isEmpty());
    // With two series the legend is visible yet lies wholly outside the axis rectangle, so it can
    // cover no point; the loop below checks every one of the 24 points anyway.
    EXPECT_FALSE(legendRect.intersects(chart.plot()->axisRect()->rect()));
    for (int s = 0; s < 2; ++s) {
        for (int p = 0; p < 12; ++p) {
            // Every cell of this table is filled, so dereferencing pointValue is valid for each
            // point.
            const QPointF at = chart.plot()->graph(s)->coordsToPixels(p, *chart.pointValue(s, p));
            EXPECT_FALSE(legendRect.contains(at.toPoint())) << s << "," << p;
        }
    }

    // One run again: no legend, and the plot gets its whole height back.
    chart.setChartData(lapTable({61.0, 62.0, 63.0}));
    chart.plot()->replot();
    EXPECT_FALSE(chart.plot()->legend->visible());
    // The axis rectangle returns to its single-series size, so no space stays reserved for the
    // hidden legend.
    EXPECT_EQ(chart.plot()->axisRect()->rect(), aloneArea);
}

}  // namespace
}  // namespace korimet
