/*
 * Exercises the lap sheet through the main window and through the sheet builders and writers
 * directly. Checked: where its commands sit, the names they suggest, the files they write, how
 * failures are reported, how the sheet is dated and what it carries from the window, and how its
 * words follow the installed language. The fixture builds a window in a temporary folder with the
 * lap sheet attached, saves run files with a fixed modification time, and fires actions by object
 * name. Its dialogs object records every question asked and answers save questions from a queue.
 * Free helpers build special runs, read a PDF's text through pdftotext, and gather a sheet's words
 * to look for Japanese.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/ui/ui_language.h"
#include "common/ui/ui_text.h"
#include "corrections/ui/lap_corrections_ui.h"
#include "files/data_file.h"
#include "lapdata/lap_time.h"
#include "sheet/lap_sheet.h"
#include "sheet/sheet_texts.h"
#include "sheet/ui/lap_sheet_commands.h"
#include "sheet/ui/sheet_renderer.h"
#include "shell/ui/main_window.h"
#include "support/double_press.h"
#include "support/fake_dialogs.h"
#include "support/frames.h"
#include "support/shown_texts.h"
#include "support/track_day.h"
#include "support/window_fixture.h"

namespace korimet {
namespace {

using test::FakeDialogs;
using test::frameFor;
using test::runWithLaps;

// Window fixture with the lap sheet attached; it relies on window, dir and dialogs from its base.
class LapSheetWindow : public test::WindowInTempFolder {
  protected:
    void SetUp() override {
        // The base must finish first: if it failed fatally there is no folder or dialogs to build
        // on, so the test stops here.
        ASSERT_NO_FATAL_FAILURE(WindowInTempFolder::SetUp());
        makeWindow();
        // The lap sheet hooks into the window's addition, so the window has to exist before this
        // call.
        attachLapSheet(window->addition());
    }

    // Saves data under the temporary folder and returns the full path, creating parent folders so
    // library-shaped paths like a/b/c.krt work. The file's modification time is then forced to the
    // given value so tests that date by the file get a fixed answer.
    QString saved(const QString& name, const LapData& data, const QDateTime& modified) {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(saveDataFile(path.toStdString(), data, "memo"));
        QFile file(path);
        // setFileTime works on an open file, hence the open before it.
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
        return path;
    }
    // Fires the window's action with this object name. A missing action fails the test and returns
    // from this helper only, naming the action in the failure.
    void trigger(const char* name) {
        auto* action = window->findChild<QAction*>(QString::fromUtf8(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }

    // The modification time every saved run gets; the suggested names' 1435 and the dates' 14:35
    // come from it.
    const QDateTime modified{QDate(2026, 12, 10), QTime(14, 35, 12)};
};

// The three commands must appear in the additions menu, and the menu bar must hold exactly these
// five menus in this order, so the lap sheet adds no top-level menu of its own.
TEST_F(LapSheetWindow, CommandsSitInTheAdditionsMenuOnly) {
    auto* menu = window->findChild<QMenu*>(QStringLiteral("mnuRun"));
    ASSERT_NE(menu, nullptr);
    QStringList names;
    for (const QAction* a : menu->actions()) names << a->objectName();
    EXPECT_TRUE(names.contains(texts::kPrintCommandName));
    EXPECT_TRUE(names.contains(texts::kSavePdfCommandName));
    EXPECT_TRUE(names.contains(texts::kSaveChartCommandName));
    QStringList top;
    for (const QAction* a : window->menuBar()->actions()) top << a->objectName();
    EXPECT_EQ(top, (QStringList{"mnuFile", "mnuEdit", "mnuID_SET", "mnuRun", "mnuHelp"}));
}

// The suggested file name is built from the run's time and car, not from the run file's name. The
// save folder is remembered separately from the folder runs are opened from.
TEST_F(LapSheetWindow, SavePdfSuggestsANameFromTheRunAndWritesTheSheet) {
    const QString run = saved("a.krt", runWithLaps({61.0, 60.5, 62.0}), modified);
    ASSERT_TRUE(window->fileCommands().openRunFile(run));
    dialogs->answers.push_back(dir.filePath("sheet"));  // the extension is added
    trigger(texts::kSavePdfCommandName);
    ASSERT_EQ(dialogs->calls.size(), 1u);
    EXPECT_EQ(dialogs->calls[0].kind, FakeDialogs::Kind::SavePath);
    EXPECT_EQ(dialogs->calls[0].title, QString::fromUtf8(texts::kSavePdfTitle));
    // Sheets are not mixed among the runs: the first goes to Documents, the next where the
    // last one went.
    EXPECT_EQ(dialogs->calls[0].defaultText,
              QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                  .filePath("2026-12-10_1435_car07.pdf"));
    // The answer had no extension, so the written file must be sheet.pdf, and it must start with
    // the PDF signature.
    QFile pdf(dir.filePath("sheet.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    // Success is reported in a tooltip that names the written file.
    EXPECT_TRUE(QToolTip::text().contains(dir.filePath("sheet.pdf")))
        << QToolTip::text().toStdString();

    // The second run lives in another folder, yet the chart's suggestion is in dir, where the last
    // sheet was saved, not beside the run.
    QDir(dir.path()).mkpath("elsewhere");
    const QString moved = saved("elsewhere/b.krt", runWithLaps({60.0}), modified);
    ASSERT_TRUE(window->fileCommands().openRunFile(moved));
    trigger(texts::kSaveChartCommandName);
    ASSERT_EQ(dialogs->calls.size(), 2u);
    EXPECT_EQ(dialogs->calls[1].defaultText, dir.filePath("2026-12-10_1435_car07.png"));
}

// Answers the save question by throwing, as a broken dialog would.
class ThrowingSaveDialogs : public FakeDialogs {
  public:
    // Throws before recording anything, so the only call the test sees is the error message that
    // follows.
    QString askSavePathFrom(const QString&, const QString&, const QString&) override {
        throw std::runtime_error("no dialog");
    }
};

TEST_F(LapSheetWindow, ACommandThatThrowsIsReportedByNameAndTheWindowGoesOn) {
    ASSERT_TRUE(window->fileCommands().openRunFile(saved("a.krt", runWithLaps({61.0}), modified)));
    // The window takes ownership of the dialogs; the reference stays usable for as long as the
    // window holds them.
    auto owned = std::make_unique<ThrowingSaveDialogs>();
    ThrowingSaveDialogs& throwing = *owned;
    window->setDialogs(std::move(owned));
    // Each expected message is the command's caption in brackets, a CRLF, and then the exception's
    // text.
    const struct {
        const char* command;
        const char* text;
    } cases[] = {
        {texts::kSavePdfCommandName, "「PDFに保存」を実行できませんでした\r\nno dialog"},
        {texts::kSaveChartCommandName, "「グラフを画像で保存」を実行できませんでした\r\nno dialog"},
    };
    for (const auto& c : cases) {
        // Cleared per case so index 0 is always this command's message.
        throwing.calls.clear();
        // The exception must be caught inside the command; the window reports it in a message box
        // titled with the application name.
        EXPECT_NO_THROW(trigger(c.command));
        ASSERT_EQ(throwing.calls.size(), 1u) << c.command;
        EXPECT_EQ(throwing.calls[0].kind, FakeDialogs::Kind::Message);
        EXPECT_EQ(throwing.calls[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(throwing.calls[0].title, "Korimet");
    }
}

// Library-shaped paths date the sheet from the folder and file name whatever the origin. Plain
// files are dated by their modification time whatever the origin. A run received from the timer is
// dated by the clock.
TEST_F(LapSheetWindow, TheSheetIsDatedByTheLibraryByTheFileOrNow) {
    struct Case {
        const char* file;
        RunOrigin origin;
        const char* expected;  // empty: now
    };
    const Case cases[] = {
        {"library/2026-11-02/091530-car07.krt", RunOrigin::Library, "2026-11-02 09:15"},
        {"library/2026-11-02/091530-car07.krt", RunOrigin::File, "2026-11-02 09:15"},
        {"plain.krt", RunOrigin::File, "2026-12-10 14:35"},
        {"plain.krt", RunOrigin::Library, "2026-12-10 14:35"},
        {nullptr, RunOrigin::Timer, ""},
    };
    for (const Case& c : cases) {
        if (c.file) {
            const QString path = saved(QString::fromUtf8(c.file), runWithLaps({60.0}), modified);
            ASSERT_TRUE(window->fileCommands().openRunFile(path, c.origin));
        } else {
            // Delivers the run as bytes from the device link, so no file is involved.
            window->deviceLink().feedBytes(frameFor(runWithLaps({60.0})));
        }
        // The clock is read before and after building the sheet, so a minute that rolls over
        // between the two reads still matches.
        const QString before = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm");
        // Entry 4 of the header is the sheet's date.
        const std::string date = sheetOfSession(window->runSession()).header[4].value;
        const QString after = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm");
        if (*c.expected) {
            EXPECT_EQ(date, c.expected) << (c.file ? c.file : "download");
        } else {
            EXPECT_TRUE(date == before.toStdString() || date == after.toStdString()) << date;
        }
    }
}

// The memo is taken from the window's text box at the time the sheet is built, not from the file,
// which was saved with "memo".
TEST_F(LapSheetWindow, SheetOfTheWindowCarriesTheMemoBoxAndTheComparison) {
    const QString run = saved("a.krt", runWithLaps({61.0, 60.5, 62.0}), modified);
    const QString other = saved("b.krt", runWithLaps({60.0, 63.0}), modified);
    ASSERT_TRUE(window->fileCommands().openRunFile(run));
    window->findChild<QTextEdit*>("RichTextBox1")->setPlainText("edited\nafter");
    // Without a comparison opened there is no comparison on the sheet.
    EXPECT_FALSE(sheetOfSession(window->runSession()).comparison);
    ASSERT_TRUE(window->analysisCommands().compareWithFile(other));
    const LapSheet sheet = sheetOfSession(window->runSession());
    EXPECT_EQ(sheet.memo, "edited\nafter");
    ASSERT_TRUE(sheet.comparison);
    EXPECT_EQ(sheet.comparison->runName, "b.krt");
    EXPECT_EQ(sheet.comparison->differences[0].value, "(+.5sec)");
    // The chart's series are the open run and then the compared run, each by file name.
    EXPECT_EQ(sheet.seriesNames, (std::vector<std::string>{"a.krt", "b.krt"}));
    // Entry 5 of the header is the run's file name.
    EXPECT_EQ(sheet.header[5].value, "a.krt");
}

// The sheet of a corrected run marks the laps the window marks, and counts as it counts.
TEST_F(LapSheetWindow, TheSheetMarksAndCountsTheLapsAsTheWindowDoes) {
    // Corrections are attached so that opening the double-press run merges it before it is shown.
    attachLapCorrections(window->addition());
    const QString run = dir.filePath("run.krt");
    ASSERT_TRUE(test::writeDoublePressRun(run.toStdString(), true));
    ASSERT_TRUE(window->fileCommands().openRunFile(run));
    const RunView& shown = window->runSession().runView();
    // The data shown is already the merged run, so the sheet is built from corrected laps.
    ASSERT_EQ(shown.data, test::mergedDoublePressRun());
    const LapSheet sheet = sheetOfSession(window->runSession());
    std::vector<LapMark> printed;
    for (const SheetLap& lap : sheet.laps) printed.push_back(lap.lapMark);
    EXPECT_EQ(printed, window->runSession().lapMarks());
    // Nine laps remain after the merge, and the merged lap carries the Corrected mark.
    ASSERT_EQ(printed.size(), 9u);
    EXPECT_EQ(printed[test::kDoublePressLap], LapMark::Corrected);
}

// The chart is saved from a downloaded run, so no run file is involved.
TEST_F(LapSheetWindow, ChartPictureIsTwiceItsLogicalSize) {
    window->deviceLink().feedBytes(frameFor(runWithLaps({61.0, 60.5, 62.0})));
    dialogs->answers.push_back(dir.filePath("chart.png"));
    trigger(texts::kSaveChartCommandName);
    ASSERT_EQ(dialogs->calls.size(), 1u);
    // A download no library kept: dated now.
    EXPECT_TRUE(dialogs->calls[0].defaultText.endsWith("_car07.png"));
    const QImage image(dir.filePath("chart.png"));
    // The picture is 1600 by 800 pixels, and a corner pixel is white, so the background is painted
    // rather than left transparent.
    EXPECT_EQ(image.size(), QSize(1600, 800));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
}

// Dialog calls go in this order: save question and error for the PDF, save question and error for
// the chart, then a cancelled save question. That is five calls, and the errors sit at indices 1
// and 3.
TEST_F(LapSheetWindow, AFailedWriteSaysWhichFileAndLeavesNothing) {
    window->deviceLink().feedBytes(frameFor(runWithLaps({61.0})));
    // The folder missing does not exist, so writing the PDF fails.
    const QString target = dir.filePath("missing/sheet.pdf");
    // a.krt is made a plain file below, so no folder of that name can hold the picture.
    const QString picture = dir.filePath("a.krt/chart.png");
    // Creates an empty file; the temporary QFile closes it at the end of the statement.
    QFile(dir.filePath("a.krt")).open(QIODevice::WriteOnly);
    // An empty answer stands for a cancelled save question.
    dialogs->answers = {target, picture, QString()};
    trigger(texts::kSavePdfCommandName);
    trigger(texts::kSaveChartCommandName);
    trigger(texts::kSavePdfCommandName);  // cancelled: nothing said
    ASSERT_EQ(dialogs->calls.size(), 5u);
    EXPECT_EQ(dialogs->calls[1].kind, FakeDialogs::Kind::Message);
    EXPECT_TRUE(dialogs->calls[1].text.contains(target));
    EXPECT_EQ(dialogs->calls[3].kind, FakeDialogs::Kind::Message);
    EXPECT_TRUE(dialogs->calls[3].text.contains(picture));
    EXPECT_EQ(dialogs->calls[4].kind, FakeDialogs::Kind::SavePath);
    // Only the file made above remains: the failures left no partial files or folders behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"a.krt"});
}

// The preview is modal, so trigger does not return until the dialog closes. Checks therefore run
// from a timer that fires inside the dialog's own event loop.
TEST_F(LapSheetWindow, PrintShowsThePreviewOfTheSheet) {
    window->deviceLink().feedBytes(frameFor(runWithLaps({61.0, 60.5, 62.0})));
    bool previewed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The timer polls every 20 ms until a preview dialog is the active modal widget, checks
        // its size and zoom, then rejects it to let trigger return.
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            previewed = true;
            // Big enough to read the page: most of the screen's height, and the page fills
            // the width rather than standing small in the middle.
            const QRect room = preview->screen()->availableGeometry();
            // Integer arithmetic: with 1000 pixels of available height, the dialog must be at
            // least 800 tall.
            EXPECT_GE(preview->height(), room.height() * 8 / 10);
            if (auto* pages = preview->findChild<QPrintPreviewWidget*>())
                EXPECT_EQ(pages->zoomMode(), QPrintPreviewWidget::FitToWidth);
            else
                ADD_FAILURE() << "no pages in the preview";
            preview->reject();
        }
    });
    poll.start(20);
    QTimer::singleShot(10000, [&] {  // never hang the run if no preview comes
        if (auto* modal = QApplication::activeModalWidget()) modal->close();
    });
    trigger(texts::kPrintCommandName);
    EXPECT_TRUE(previewed);
    // Printing goes through the preview only; none of the fake dialogs is used.
    EXPECT_TRUE(dialogs->calls.empty());
}

// The template the window starts with is no run: nothing is asked and no page is written.
TEST_F(LapSheetWindow, WithNoRunThereIsNothingToPrint) {
    // Each command, with no run open, yields exactly one message, the nothing-to-print text, and
    // no save question.
    for (const char* command :
         {texts::kPrintCommandName, texts::kSavePdfCommandName, texts::kSaveChartCommandName}) {
        dialogs->calls.clear();
        trigger(command);
        ASSERT_EQ(dialogs->calls.size(), 1u) << command;
        EXPECT_EQ(dialogs->calls[0].kind, FakeDialogs::Kind::Message) << command;
        EXPECT_EQ(dialogs->calls[0].text, QString::fromUtf8(texts::kNothingToPrint)) << command;
    }
}

// Declared here because it is defined further down but used by the next test.
std::vector<std::string> pdfLines(const QString& path);

// The other run of a comparison is described, not only named, and the chart of two runs is
// drawn without complaint on standard error.
TEST_F(LapSheetWindow, TheComparedRunIsDescribedAndDrawnQuietly) {
    const QString run = saved("a.krt", runWithLaps({61.0, 60.5, 62.0}), modified);
    // The compared run sits on a library path, so its details carry the date taken from that path.
    const QString other =
        saved("library/2026-11-02/091530-car07.krt", runWithLaps({60.0, 63.0}), modified);
    ASSERT_TRUE(window->fileCommands().openRunFile(run));
    ASSERT_TRUE(window->analysisCommands().compareWithFile(other));
    const LapSheet sheet = sheetOfSession(window->runSession());
    ASSERT_TRUE(sheet.comparison);
    std::vector<std::string> details;
    for (const SheetField& f : sheet.comparison->details) details.push_back(f.value);
    // 02L matches the compared run's two laps, and 01m00s00 its 60.0 lap.
    EXPECT_EQ(details,
              (std::vector<std::string>{"2026-11-02 09:15", "02L", "01m00s00", "01m01s50"}));

    // Static because a lambda with no captures is needed to convert to the QtMessageHandler
    // function pointer. It is cleared since it outlives each run.
    static std::vector<std::string> complaints;
    complaints.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            complaints.push_back(text.toStdString());
        });
    // The && skips the chart if the PDF fails; both results are only tested for truth.
    const bool drawn = static_cast<bool>(sheetPdfBytes(sheet, Paper::A4)) &&
                       static_cast<bool>(chartPngBytes(sheet, 800));
    // The earlier handler is restored before the checks, so only drawing messages are caught.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(complaints, std::vector<std::string>{});

    // What the box says of the other run is on the page, not only in the model.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) return;
    const QString pdf = dir.filePath("compared.pdf");
    ASSERT_TRUE(writeSheetPdf(sheet, Paper::A4, pdf));
    std::string text;
    for (const std::string& line : pdfLines(pdf)) text += line + "\n";
    // Every detail and difference value in the model must appear somewhere in the extracted text.
    for (const SheetField& f : sheet.comparison->details)
        EXPECT_NE(text.find(f.value), std::string::npos) << f.value << "\n" << text;
    for (const SheetField& f : sheet.comparison->differences)
        EXPECT_NE(text.find(f.value), std::string::npos) << f.value << "\n" << text;
}

TEST(SheetPdf, LetterPaperGivesALetterPage) {
    QTemporaryDir dir;
    const LapSheet sheet =
        buildLapSheet({{viewRun(runWithLaps({60.0, 61.0})), "x.krt"}, "", {}, {}});
    // The MediaBox width is the page width in points: 595 for A4, 612 for Letter.
    for (const auto& [paper, box] : {std::pair{Paper::A4, QByteArray("/MediaBox [0 0 595")},
                                     std::pair{Paper::Letter, QByteArray("/MediaBox [0 0 612")}}) {
        const QString path = dir.filePath("s.pdf");
        ASSERT_TRUE(writeSheetPdf(sheet, paper, path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.contains(box)) << box.constData();
        EXPECT_EQ(bytes.count("/MediaBox"), 1);
        // "/Type /Page" also matches inside "/Type /Pages", so subtracting the second count gives
        // the number of pages, here exactly one.
        EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 1);
    }
}

// A memo longer than its box is never cut: the rest goes on over further pages, every line
// of it in the PDF's text.
TEST(SheetPdf, ALongMemoGoesOnOverTheNextPage) {
    // Skips the test where poppler's pdftotext is not installed.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils not installed";
    QTemporaryDir dir;
    std::string memo;
    // 150 numbered lines, far more than the memo box holds on one page.
    for (int line = 1; line <= 150; ++line) memo += "memo line " + std::to_string(line) + "\n";
    const LapSheet sheet =
        buildLapSheet({{viewRun(runWithLaps({60.0, 61.0, 62.0})), "x.krt"}, memo, {}, {}});
    const QString path = dir.filePath("long.pdf");
    ASSERT_TRUE(writeSheetPdf(sheet, Paper::A4, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The same page count as above must reach at least two.
    EXPECT_GE(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 2);
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", path, "-"});
    p.waitForFinished();
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (int line = 1; line <= 150; ++line) {
        EXPECT_TRUE(text.contains(QStringLiteral("memo line %1\n").arg(line))) << line;
    }
    // No ellipsis means nothing was shortened to fit.
    EXPECT_FALSE(text.contains(QStringLiteral("…")));
}

// What reaches a printer is the page the PDF holds: the same text in the same places.
TEST(SheetPrint, APrinterGetsThePageThePdfHolds) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils not installed";
    QTemporaryDir dir;
    // The input gives the run and its path, the memo, the sheet's date, and the run to compare
    // with.
    SheetInput input{{viewRun(runWithLaps({61.0, 60.5, 62.0, 63.5}, 61.0, 17)), "/runs/a.krt"},
                     "メモ\n二行目",
                     {2026, 12, 10, 14, 35, 0},
                     SheetRun{viewRun(runWithLaps({60.0, 63.0})), "/runs/b.krt"}};
    const LapSheet sheet = buildLapSheet(input);
    // The printer writes a PDF, so what printSheet paints can be read back like the saved sheet.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_TRUE(printSheet(printer, sheet));
    ASSERT_TRUE(writeSheetPdf(sheet, Paper::A4, dir.filePath("saved.pdf")));
    auto text = [&](const char* name) {
        QProcess p;
        // -layout keeps text in its place on the page, so equal output means the same text in the
        // same places, not only the same words.
        p.start("pdftotext", {"-layout", "-enc", "UTF-8", dir.filePath(name), "-"});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString printed = text("printed.pdf");
    EXPECT_TRUE(printed.contains(QStringLiteral("ラップシート"))) << printed.toStdString();
    EXPECT_EQ(printed, text("saved.pdf"));
}

// A run of a track day round a target of 1:01.50, a 20-minute race simulated, car 7.
LapData trackDayRun(int laps, double pace) {
    // Starts from an empty run and fills the first laps by hand.
    LapData d = runWithLaps({}, 61.5, 20, 7);
    for (int i = 0; i < laps; ++i)
        d.laps[static_cast<std::size_t>(i)] = pace + (i * 37 % 23) / 10.0 - 0.8;
    // laps must fit both d.laps and a uint8_t count; the callers use at most 60.
    d.lapCount = static_cast<std::uint8_t>(laps);
    return d;
}

// Laps 10-12 the best three, and a double press on lap 4 merged into the next lap.
RunView lateBestThreeView() {
    LapData pressed = test::lapsAround(62.0, 27, 7, 61.5);
    pressed.raceMinutes = 20;
    // Lap 4 pressed twice: 0.4 s, and the rest of the lap after it.
    for (int i = 26; i > 3; --i)
        pressed.laps[static_cast<std::size_t>(i + 1)] = pressed.laps[static_cast<std::size_t>(i)];
    // Splits the lap at index 3 into 0.4 s and the remainder, so the two still add up to the
    // original lap.
    pressed.laps[4] = pressed.laps[3] - 0.4;
    pressed.laps[3] = 0.4;
    pressed.lapCount = 28;
    RunCorrections corrections(pressed);
    // Merging index 3 into the next lap undoes the split, leaving 27 laps with a Corrected mark at
    // index 3.
    corrections.apply({CorrectionKind::MergeIntoNext, 3});
    return viewRun(corrections);
}

// Every word a sheet puts on the page but the racer's memo.
std::vector<std::string> wordsOf(const LapSheet& s) {
    // The memo is left out because it is the racer's own text and stays as typed in any language.
    std::vector<std::string> words = {
        s.title,           s.chartTitle,    s.memoCaption, s.memoContinuedCaption,
        s.lapNumberHeader, s.lapTimeHeader, s.noLapsText};
    const auto fields = [&](const std::vector<SheetField>& all) {
        for (const SheetField& f : all) words.insert(words.end(), {f.caption, f.value});
    };
    fields(s.header);
    fields(s.statistics);
    for (const SheetLegendEntry& e : s.legend) words.insert(words.end(), {e.mark, e.meaning});
    for (const SheetLap& lap : s.laps) words.insert(words.end(), {lap.mark, lap.timeText});
    words.insert(words.end(), s.seriesNames.begin(), s.seriesNames.end());
    if (s.comparison) {
        words.insert(words.end(), {s.comparison->runCaption, s.comparison->runName});
        fields(s.comparison->details);
        fields(s.comparison->differences);
    }
    return words;
}

std::vector<std::string> japaneseWords(const std::vector<std::string>& words) {
    std::vector<std::string> found;
    for (const std::string& w : words) {
        // Keeps only the strings that hold Japanese, so an empty result means none were found.
        if (test::holdsJapanese(QString::fromStdString(w))) found.push_back(w);
    }
    return found;
}

std::vector<std::string> pdfLines(const QString& path) {
    QProcess p;
    // Without -layout, text comes out in reading order on standard output. The caller must check
    // that pdftotext exists.
    p.start("pdftotext", {"-enc", "UTF-8", path, "-"});
    p.waitForFinished();
    std::vector<std::string> lines;
    // Splitting on '\n' gives a final empty entry when the output ends in a newline.
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

// The window's language is the translation installed; none is left behind for other tests.
class LapSheetInEnglish : public LapSheetWindow {
  protected:
    void TearDown() override {
        // Resets the language before the base tears down the window, so later tests start with no
        // translation installed.
        applyLanguage(QStringLiteral("none"));
        LapSheetWindow::TearDown();
    }
};

TEST_F(LapSheetInEnglish, TheSheetIsInEnglishButForTheRunsOwnWordsAndItsDataStay) {
    const SheetDateTime date{2026, 12, 10, 14, 35, 7};
    // Four cases: a saved run compared with another run, with a Japanese CRLF memo; an unsaved run
    // filling 60 laps; a run with no laps; and the late best three with a corrected lap.
    const SheetInput cases[] = {
        {{viewRun(trackDayRun(26, 62.0)), "/runs/2026-12-10/143507-car07.krt"},
         "雨上がり、路面は半乾き。\r\n二本目",
         date,
         SheetRun{viewRun(trackDayRun(24, 61.7)), "/runs/b.krt",
                  SheetDateTime{2026, 12, 9, 10, 0, 0}}},
        {{viewRun(trackDayRun(60, 62.0)), ""}, "", date, std::nullopt},  // unsaved, every slot
        {{viewRun(runWithLaps({})), "/runs/empty.krt"}, "", date, std::nullopt},
        // The best three late in the run, its laps' numbers two digits wide, and a corrected
        // lap whose mark the legend explains.
        {{lateBestThreeView(), "/runs/2026-12-10/150000-car07.krt"},
         "",
         date,
         SheetRun{viewRun(test::lapsAround(61.0, 30)), "/runs/2026-12-09/100000-car07.krt",
                  SheetDateTime{2026, 12, 9, 10, 0, 0}}},
    };
    for (const SheetInput& input : cases) {
        const std::string what = input.run.fileName;
        // Built before any language is applied and without wording: the untranslated Japanese
        // sheet.
        const LapSheet japanese = buildLapSheet(input);
        applyLanguage(QStringLiteral("en"));
        const LapSheet english = buildLapSheet(input, uiWording());
        EXPECT_EQ(japaneseWords(wordsOf(english)), std::vector<std::string>{}) << what;
        EXPECT_EQ(english.memo, japanese.memo) << what;
        for (Paper paper : {Paper::A4, Paper::Letter}) {
            // No text may be cut in either language on either paper.
            EXPECT_EQ(sheetTextsCut(english, paper), QStringList{}) << what;
            EXPECT_EQ(sheetTextsCut(japanese, paper), QStringList{}) << what;
        }
        // Lap times, dates, numbers and file names are the same in either language.
        EXPECT_EQ(english.laps, japanese.laps) << what;
        EXPECT_EQ(english.chart, japanese.chart) << what;
        for (std::size_t i : {0u, 1u, 2u, 4u})
            EXPECT_EQ(english.header[i].value, japanese.header[i].value) << what;
        // The unsaved run has no file name, so entry 5 of the header is compared only when there
        // is one.
        if (!what.empty()) {
            EXPECT_EQ(english.header[5].value, japanese.header[5].value);
        }
        for (std::size_t i : {0u, 1u, 2u, 3u, 5u})
            EXPECT_EQ(english.statistics[i].value, japanese.statistics[i].value) << what;
        EXPECT_EQ(english.comparison.has_value(), japanese.comparison.has_value()) << what;
        if (english.comparison && japanese.comparison) {
            for (std::size_t i = 0; i < japanese.comparison->differences.size(); ++i)
                EXPECT_EQ(english.comparison->differences[i].value,
                          japanese.comparison->differences[i].value);
        }
        // Back in Japanese, the sheet is the one the core makes without a translation.
        applyLanguage(QStringLiteral("ja"));
        // After switching back, the translated wording must give exactly the words of the
        // untranslated sheet.
        EXPECT_EQ(wordsOf(buildLapSheet(input, uiWording())), wordsOf(japanese)) << what;
    }
    EXPECT_EQ(buildLapSheet(cases[0]).title, "ラップシート  車番07");
    // The best three laps of case 3 are 10 to 12, and the caption names them.
    EXPECT_EQ(buildLapSheet(cases[3]).statistics[6].caption, "ベスト3周 (10-12)");
    // 28 pressed laps merged into 27, with the mark on the merged lap.
    ASSERT_EQ(cases[3].run.view.marks.size(), 27u);
    EXPECT_EQ(cases[3].run.view.marks[3], LapMark::Corrected);
    // The check sees a caption too wide for its field.
    LapSheet wide = buildLapSheet(cases[0]);
    wide.statistics[0].caption = std::string(40, 'W');
    EXPECT_EQ(sheetTextsCut(wide, Paper::A4), QStringList{QString(40, 'W')});
}

// Under English the commands, their questions and messages and the sheet they write are in
// English, and back in Japanese the commands say what they said before.
TEST_F(LapSheetInEnglish, TheCommandsAndTheSheetTheyWriteFollowTheWindowsLanguage) {
    auto* menu = window->findChild<QMenu*>(QStringLiteral("mnuRun"));
    ASSERT_NE(menu, nullptr);
    // Reads the captions of the three commands in a fixed order, so the lists can be compared.
    const auto commandTexts = [&] {
        std::vector<std::string> shown;
        for (const char* name :
             {texts::kPrintCommandName, texts::kSavePdfCommandName, texts::kSaveChartCommandName})
            shown.push_back(
                window->findChild<QAction*>(QString::fromUtf8(name))->text().toStdString());
        return shown;
    };
    const std::vector<std::string> before = commandTexts();
    applyLanguage(QStringLiteral("en"));
    EXPECT_EQ(japaneseWords(commandTexts()), std::vector<std::string>{});
    // rfind at position 0 tests for a prefix: the title must begin with Lap Sheet.
    EXPECT_EQ(sheetOfSession(window->runSession()).title.rfind("Lap Sheet", 0), 0u);

    // With no run open, this only adds the nothing-to-print message as call 0.
    trigger(texts::kSavePdfCommandName);  // no run yet
    LapData data = trackDayRun(26, 62.0);
    const QString run = saved("a.krt", data, modified);
    const QString other = saved("b.krt", trackDayRun(22, 61.8), modified);
    ASSERT_TRUE(window->fileCommands().openRunFile(run));
    ASSERT_TRUE(window->analysisCommands().compareWithFile(other));
    const QString pdf = dir.filePath("sheet.pdf");
    const QString nowhere = dir.filePath("missing/sheet.pdf");
    // The first save succeeds; the second fails because the folder missing does not exist.
    dialogs->answers = {pdf, nowhere};
    trigger(texts::kSavePdfCommandName);
    trigger(texts::kSavePdfCommandName);
    // The four calls are the message, the first save question, the second save question, and the
    // write-failure message.
    ASSERT_EQ(dialogs->calls.size(), 4u);
    std::vector<std::string> asked;
    for (const FakeDialogs::Call& call : dialogs->calls)
        asked.insert(asked.end(), {call.title.toStdString(), call.text.toStdString(),
                                   call.filter.toStdString()});
    EXPECT_EQ(japaneseWords(asked), std::vector<std::string>{});
    EXPECT_TRUE(dialogs->calls[3].text.contains(nowhere));
    // The tooltip still shows the successful save, and in English.
    EXPECT_TRUE(QToolTip::text().contains(pdf)) << QToolTip::text().toStdString();
    EXPECT_FALSE(test::holdsJapanese(QToolTip::text())) << QToolTip::text().toStdString();

    if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
        const std::vector<std::string> lines = pdfLines(pdf);
        EXPECT_EQ(japaneseWords(lines), std::vector<std::string>{});
        const std::string text = [&] {
            std::string all;
            for (const std::string& l : lines) all += l + "\n";
            return all;
        }();
        EXPECT_NE(text.find("Lap Sheet"), std::string::npos) << text;
        EXPECT_NE(text.find("Car 07"), std::string::npos) << text;
        EXPECT_NE(text.find("b.krt"), std::string::npos) << text;
        // The first lap's time appears on the page formatted as the sheet formats lap times.
        EXPECT_NE(text.find(formatLapTime(data.laps[0])), std::string::npos) << text;
    }

    applyLanguage(QStringLiteral("ja"));
    // Back in Japanese, every command shows the caption it had before English was applied.
    EXPECT_EQ(commandTexts(), before);
}

}  // namespace
}  // namespace korimet
