/*
 * Checks the main window's file drops, its switching of Qt's own dialog texts between languages,
 * where its file dialogs start, and what it offers to screen readers. WindowTest builds a real
 * window in a temporary folder and writes run files there with saveDataFile; a test that wants
 * recorded dialogs installs fakes through fakeDialogs() before acting. Drops go through
 * dragAndDrop, which sends the enter and drop events directly to a widget. Accessibility is read
 * back through Qt's accessible interfaces and compared with the labels and grid cells the window
 * shows.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <memory>
#include <vector>

#include "common/ui/ui_language.h"
#include "common/ui/ui_text.h"
#include "files/data_file.h"
#include "lapdata/lap_view_model.h"
#include "lapdata/ui/lap_chart.h"
#include "lapdata/ui/lap_grid.h"
#include "lapdata/ui/lap_panel_texts.h"
#include "session/dialogs.h"
#include "session/system_path.h"
#include "shell/ui/about_box.h"
#include "shell/ui/given_files.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_texts.h"
#include "support/fake_dialogs.h"
#include "support/frames.h"
#include "support/window_fixture.h"

namespace korimet {
namespace {

using test::FakeDialogs;
using test::runWithLaps;

// Builds a QString from a UTF-8 literal, the form every non-ASCII text in these tests is written
// in.
QString qs(const char* text) { return QString::fromUtf8(text); }

// The window's own dialogs until a test asks for fake ones.
class WindowTest : public test::WindowInTempFolder {
  protected:
    // The window is built with its own dialogs; a test that must not open real ones calls
    // fakeDialogs() first.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowInTempFolder::SetUp());
        window = std::make_unique<MainWindow>();
    }

    // Gives the window fake dialogs through fakeDialogsFor; tests that ignore the result call it
    // so that opening runs asks no real question.
    FakeDialogs& fakeDialogs() { return test::fakeDialogsFor(*window); }
    // Writes `data` with `memo` to a file of this name in the test folder and returns its full
    // path; the name is turned into file-system bytes first, and a failed save is a non-fatal
    // failure, so the path is returned either way.
    QString saved(const char* name, const LapData& data, const char* memo = "memo") {
        const QString path = dir.filePath(qs(name));
        EXPECT_TRUE(saveDataFile(QFile::encodeName(path).toStdString(), data, memo));
        return path;
    }
    QLabel* label(const char* name) const { return window->findChild<QLabel*>(name); }
};

// ---- Drops ----

// A drag of `urls` entering `target`, then dropped on it; whether the drop was taken.
bool dragAndDrop(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A refused enter ends the drag as a real one would, with no drop sent.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    // Runs queued events, so anything the drop handler posts has happened before the result is
    // read.
    QCoreApplication::processEvents();
    return drop.isAccepted();
}

// RunFileDrops is installed by hand and works through the window's own file commands, so a drop
// must leave the state Open would: the file name, the best lap label (64.9 s shown as "01m04s90")
// and the memo, with no dialog asked.
TEST_F(WindowTest, DroppingARunFileOpensItAsFileOpenDoes) {
    FakeDialogs& dialogs = fakeDialogs();
    new RunFileDrops(*window, window->fileCommands(), window->dialogs());  // owned by the window
    const QString file = saved("dropped.krt", runWithLaps({64.9, 66.0}), "dropped memo");
    auto* memo = window->findChild<QTextEdit*>("RichTextBox1");
    // On the window's free space and on the memo, which takes text drops of its own.
    for (QWidget* target : {static_cast<QWidget*>(window.get()), memo->viewport()}) {
        memo->setPlainText("before");
        // Cleared each round, so the second drop must set the file name afresh.
        window->runSession().setCurrentFileName({});
        EXPECT_TRUE(dragAndDrop(target, {QUrl::fromLocalFile(file)}))
            << target->objectName().toStdString();
        EXPECT_EQ(window->currentFileName(), file);
        EXPECT_EQ(label("Label17")->text(), "01m04s90");
        EXPECT_EQ(memo->toPlainText(), "dropped memo");
    }
    EXPECT_TRUE(dialogs.calls.empty());
}

// A local file of another kind, a remote address and an empty URL list must each be refused, and
// none may open anything or ask a question.
TEST_F(WindowTest, OtherDropsAreLeftAlone) {
    FakeDialogs& dialogs = fakeDialogs();
    new RunFileDrops(*window, window->fileCommands(), window->dialogs());  // owned by the window
    const QString other = dir.filePath("notes.txt");
    // Left empty; only its name is looked at, as RunFileAmong shows.
    QFile(other).open(QIODevice::WriteOnly);
    const QList<QList<QUrl>> drops = {
        {QUrl::fromLocalFile(other)},
        {QUrl(QStringLiteral("https://example.org/run.krt"))},
        {},
    };
    for (const QList<QUrl>& urls : drops) {
        EXPECT_FALSE(dragAndDrop(window.get(), urls));
    }
    EXPECT_TRUE(window->currentFileName().isEmpty());
    EXPECT_TRUE(dialogs.calls.empty());
}

// A dropped run file that does not exist is still accepted; exactly one message naming its path is
// shown, and no file becomes current.
TEST_F(WindowTest, ADroppedFileThatCannotBeReadShowsFileOpensMessage) {
    FakeDialogs& dialogs = fakeDialogs();
    new RunFileDrops(*window, window->fileCommands(), window->dialogs());  // owned by the window
    const QString missing = dir.filePath("gone.krt");
    EXPECT_TRUE(dragAndDrop(window.get(), {QUrl::fromLocalFile(missing)}));
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_TRUE(dialogs.calls[0].text.contains(missing));
    EXPECT_TRUE(window->currentFileName().isEmpty());
}

// runFileAmong skips remote URLs and other extensions, keeps spaces and non-ASCII names, keeps a
// path whose bytes are not valid UTF-8 so systemPath returns those very bytes, ignores plain text,
// and gives an empty path for no URLs or null data.
TEST(RunFileAmong, TakesTheFirstLocalRunFile) {
    QMimeData data;
    data.setUrls({QUrl(QStringLiteral("https://example.org/a.krt")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/C.KRT")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/d.krt"))});
    // The extension matches in any letter case, and the first match wins, so the later lower-case
    // file is not taken.
    EXPECT_EQ(runFileAmong(&data).path, QStringLiteral("/tmp/C.KRT"));
    data.setUrls({QUrl::fromLocalFile(QString::fromUtf8("/tmp/走行 1.krt"))});
    EXPECT_EQ(runFileAmong(&data).path, QString::fromUtf8("/tmp/走行 1.krt"));
    data.setUrls({QUrl::fromEncoded("file:///tmp/%91%96%8Ds.krt")});  // Shift_JIS bytes
    EXPECT_EQ(systemPath(runFileAmong(&data).path), "/tmp/\x91\x96\x8ds.krt");
    data.setText(QStringLiteral("/tmp/e.krt"));
    data.setUrls({});
    EXPECT_TRUE(runFileAmong(&data).path.isEmpty());
    EXPECT_TRUE(runFileAmong(nullptr).path.isEmpty());
}

// ---- Qt's own words ----

TEST(QtTranslations, QtsDialogsSpeakTheWindowsLanguage) {
    // The Japanese checks need Qt's own translation file; without it the test is skipped rather
    // than failed.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(folder + QStringLiteral("/qtbase_ja.qm"))) {
        GTEST_SKIP() << "Qt's Japanese translations are not installed in " << folder.toStdString();
    }
    applyLanguage(QStringLiteral("ja"));
    // Japanese installs Qt's translations as well, so Qt's own button texts change with the
    // window's language.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), qs("キャンセル"));
    // The file dialog and the memo's context menu: no longer Qt's English words.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), qs("Look in:"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"), qs("File &name:"));
    EXPECT_NE(QCoreApplication::translate("QWidgetTextControl", "&Copy"), qs("&Copy"));
    EXPECT_NE(QCoreApplication::translate("QInputDialog", "Enter a value:"), qs("Enter a value:"));
    // English: Qt's own words and the window's translation, in place of the Japanese ones.
    applyLanguage(QStringLiteral("en"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), qs("Cancel"));
    EXPECT_EQ(uiText("ﾌｧｲﾙ(&F)"), qs("&File"));
    EXPECT_EQ(uiLanguageCode(), qs("en"));
    // Back to the Japanese texts as written, with nothing installed: what the other tests see.
    applyLanguage(QStringLiteral("ja"));
    EXPECT_EQ(uiText("ﾌｧｲﾙ(&F)"), qs("ﾌｧｲﾙ(&F)"));
    applyLanguage(QStringLiteral("ja-none"));  // no such translation: nothing installed
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), qs("Cancel"));
    // An unknown variant installs nothing yet still reports the base language code.
    EXPECT_EQ(uiLanguageCode(), qs("ja"));
}

// ---- Where the file dialogs start ----

TEST(DialogStartFolder, TheCurrentFilesFolderElseDocumentsElseHome) {
    // The current file's folder is used even when the file itself is gone, as long as the folder
    // exists; a missing folder or no file falls back to Documents, or home when Documents does not
    // exist. The working directory is never the answer.
    QTemporaryDir dir;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString fallback = QDir(documents).exists() ? documents : QDir::homePath();
    const struct {
        QString currentFile;
        QString folder;
    } cases[] = {
        {dir.filePath("run.krt"), dir.path()},  // need not exist any more
        {dir.filePath("gone/run.krt"), fallback},
        {QString(), fallback},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dialogStartFolder(c.currentFile), c.folder) << c.currentFile.toStdString();
        EXPECT_NE(dialogStartFolder(c.currentFile), QDir::currentPath());
    }
}

// The window's real file dialog, opened by File > Open; answered by closing it.
QString folderFileOpenStartsIn(MainWindow& window) {
    // Starts as a marker text, so a dialog that never opens shows up as a mismatch.
    QString folder = QStringLiteral("<no file dialog>");
    // Queued before the dialog opens, it runs inside the dialog's event loop, reads the folder and
    // rejects the dialog so openDataFile returns.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            folder = dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    window.fileCommands().openDataFile();
    return folder;
}

// Uses the window's real file dialog: with no file open it starts in the fallback folder, and
// after a run in a subfolder is opened it starts in that subfolder.
TEST_F(WindowTest, FileDialogsStartBesideTheShownFile) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString fallback = QDir(documents).exists() ? documents : QDir::homePath();
    EXPECT_EQ(folderFileOpenStartsIn(*window), fallback);

    ASSERT_TRUE(QDir(dir.path()).mkdir("runs"));
    const QString file = saved("runs/a.krt", runWithLaps({61.0}));
    ASSERT_TRUE(window->fileCommands().openRunFile(file));
    EXPECT_EQ(folderFileOpenStartsIn(*window), dir.filePath("runs"));
}

// ---- Screen readers ----

QString accessibleText(QObject* object, QAccessible::Text which) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(which) : QStringLiteral("<no interface>");
}

// Each control's accessible name must be its shared text constant.
TEST_F(WindowTest, ControlsHaveNamesForScreenReaders) {
    const struct {
        const char* objectName;
        const char* name;
    } controls[] = {
        {"MSFlexGrid1", texts::kGridAccessibleName},
        {"MSChart1", texts::kChartAccessibleName},
        {"RichTextBox1", texts::kMemoAccessibleName},
        {"Combo1", texts::kPortComboAccessibleName},
    };
    for (const auto& c : controls) {
        auto* control = window->findChild<QWidget*>(c.objectName);
        ASSERT_NE(control, nullptr) << c.objectName;
        EXPECT_EQ(accessibleText(control, QAccessible::Name), qs(c.name)) << c.objectName;
    }
}

// Each value label is named by its own constant and described by the value it shows; where it has
// a caption, the caption is its buddy and keeps its shown text. The differences and the race line
// have no caption, so only their name and description are checked.
TEST_F(WindowTest, EachValueIsNamedByItsCaptionAndReadsItsValue) {
    fakeDialogs();
    ASSERT_TRUE(window->fileCommands().openRunFile(saved("v.krt", runWithLaps({64.9, 70.0}))));
    const struct {
        const char* value;
        const char* caption;  // null for a value without a caption
        const char* name;
        const char* captionText;
    } values[] = {
        {"Label4", "Label10", texts::kCarIdAccessibleName, texts::kCarIdCaption},
        {"Label5", "Label11", texts::kLapCountAccessibleName, texts::kLapCountCaption},
        {"Label6", "Label1", texts::kTargetAccessibleName, texts::kTargetCaption},
        {"Label17", "Label16", texts::kBestAccessibleName, texts::kBestCaption},
        {"Label21", "Label20", texts::kWorstAccessibleName, texts::kWorstCaption},
        {"Label19", "Label18", texts::kAverageAccessibleName, texts::kAverageCaption},
        {"Label25", nullptr, texts::kBestDiffAccessibleName, nullptr},
        {"Label26", nullptr, texts::kWorstDiffAccessibleName, nullptr},
        {"Label27", nullptr, texts::kAverageDiffAccessibleName, nullptr},
        {"Label7", nullptr, texts::kRaceLineAccessibleName, nullptr},
    };
    for (const auto& v : values) {
        QLabel* value = label(v.value);
        ASSERT_NE(value, nullptr) << v.value;
        EXPECT_EQ(accessibleText(value, QAccessible::Name), qs(v.name)) << v.value;
        EXPECT_EQ(accessibleText(value, QAccessible::Description), value->text()) << v.value;
        if (!v.caption) continue;
        QLabel* caption = label(v.caption);
        EXPECT_EQ(caption->buddy(), value) << v.caption;
        EXPECT_EQ(caption->text(), qs(v.captionText)) << v.caption;  // what is shown stays
    }
    // The description follows the value through a redraw.
    EXPECT_EQ(accessibleText(label("Label17"), QAccessible::Description), "01m04s90");
    // Opening a run whose best is 59.5 s must change the description to "00m59s50", so it is kept
    // in step with the label, not set once.
    ASSERT_TRUE(window->fileCommands().openRunFile(saved("w.krt", runWithLaps({59.5}))));
    EXPECT_EQ(accessibleText(label("Label17"), QAccessible::Description), "00m59s50");
}

TEST_F(WindowTest, EachMarkedLapCellSaysInWordsWhatItsColourShows) {
    fakeDialogs();
    // Lap 2 the best, lap 4 the worst, laps 1 and 2 within the target of 62 s.
    ASSERT_TRUE(window->fileCommands().openRunFile(
        saved("marked.krt", runWithLaps({61.5, 60.2, 63.0, 70.4, 62.5}, 62.0))));
    auto* grid = window->findChild<LapGrid*>("MSFlexGrid1");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    const struct {
        std::uint32_t colour;
        const char* meaning;  // null: nothing beyond the text
    } meanings[] = {
        {kCellBest, texts::kBestLapMeaning},
        {kCellWorst, texts::kWorstLapMeaning},
        {kCellTarget, texts::kTargetLapMeaning},
        {kCellWhite, nullptr},
    };
    // How many cells were found in each colour, so every colour is shown to occur at least once.
    std::vector<int> seen(std::size(meanings), 0);
    // Grid row 0 is the header, so grid row r is accessible row r − 1; each cell is named by its
    // text, a marked colour must be described by its meaning and a white cell by nothing.
    for (int row = 1; row < LapGrid::kRows; ++row) {
        for (int column = 0; column < LapGrid::kColumns; ++column) {
            QAccessibleInterface* cell = table->tableInterface()->cellAt(row - 1, column);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->text(QAccessible::Name), grid->textMatrix(row, column));
            for (std::size_t m = 0; m < std::size(meanings); ++m) {
                if (grid->cellBackColor(row, column) != meanings[m].colour) continue;
                ++seen[m];
                const QString expected = meanings[m].meaning ? qs(meanings[m].meaning) : QString();
                EXPECT_EQ(cell->text(QAccessible::Description), expected)
                    << "row " << row << " column " << column;
            }
        }
    }
    for (std::size_t m = 0; m < std::size(meanings); ++m) {
        EXPECT_GT(seen[m], 0) << "no cell coloured " << std::hex << meanings[m].colour;
    }
}

TEST_F(WindowTest, TheGridAndTheChartAreTabStopsAndTheGridLooksTheSameOnceLeft) {
    fakeDialogs();
    ASSERT_TRUE(window->fileCommands().openRunFile(saved("t.krt", runWithLaps({64.9, 70.0}))));
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* grid = window->findChild<LapGrid*>("MSFlexGrid1");
    auto* chart = window->findChild<LapChart*>("MSChart1");
    auto* memo = window->findChild<QTextEdit*>("RichTextBox1");
    // Taken before the grid ever had focus, with t.krt loaded; the same run is opened again before
    // the final comparison, so only focus could make the images differ.
    const QImage untouched = grid->grab().toImage();

    memo->setFocus();
    std::vector<QWidget*> reached;
    // At most ten presses, stopping early after two arrivals on the grid or the chart.
    for (int i = 0; i < 10 && reached.size() < 2; ++i) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == grid || now == chart) reached.push_back(now);
    }
    EXPECT_NE(std::find(reached.begin(), reached.end(), grid), reached.end());
    EXPECT_NE(std::find(reached.begin(), reached.end(), chart), reached.end());

    // The arrows move among the cells; Tab goes on out of the grid.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Right);
    // Down then Right from the start must reach column 1 and a row below the header, row 0.
    EXPECT_EQ(grid->currentIndex().column(), 1);
    EXPECT_GE(grid->currentIndex().row(), 1);
    // A run opened meanwhile leaves the reader where it was.
    ASSERT_TRUE(window->fileCommands().openRunFile(saved("u.krt", runWithLaps({61.0}))));
    EXPECT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_FALSE(grid->hasFocus());

    // Left again, the grid shows what it showed before it ever had the focus.
    ASSERT_TRUE(window->fileCommands().openRunFile(saved("t.krt", runWithLaps({64.9, 70.0}))));
    memo->setFocus();
    // Lets the grid repaint after losing focus before it is grabbed.
    QApplication::processEvents();
    EXPECT_EQ(grid->grab().toImage(), untouched);
}

// The chart's description must contain the best, worst and average labels; after a comparison it
// must begin with that same text and add each difference, none of which may be empty. The copied
// data must equal dataAsText and hold the best lap as shown.
TEST_F(WindowTest, TheChartDescribesTheRunAndTheComparisonAndCopiesItsData) {
    fakeDialogs();
    ASSERT_TRUE(window->fileCommands().openRunFile(saved("a.krt", runWithLaps({64.9, 70.0}))));
    auto* chart = window->findChild<LapChart*>("MSChart1");
    const QString description = accessibleText(chart, QAccessible::Description);
    for (const char* value : {"Label17", "Label21", "Label19"}) {
        EXPECT_TRUE(description.contains(label(value)->text()))
            << value << ": " << description.toStdString();
    }
    ASSERT_TRUE(window->analysisCommands().compareWithFile(saved("b.krt", runWithLaps({66.0}))));
    const QString compared = accessibleText(chart, QAccessible::Description);
    EXPECT_TRUE(compared.startsWith(description)) << compared.toStdString();
    for (const char* difference : {"Label25", "Label26", "Label27"}) {
        ASSERT_FALSE(label(difference)->text().isEmpty()) << difference;
        EXPECT_TRUE(compared.contains(label(difference)->text()))
            << difference << ": " << compared.toStdString();
    }

    // Ctrl+C with the chart focused, and its context menu's command, give the same text.
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Ctrl+C reaches the chart only while it has focus in an active window, hence the show and
    // wait above.
    chart->setFocus();
    QApplication::clipboard()->clear();
    QTest::keyClick(chart, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), chart->dataAsText());
    EXPECT_TRUE(chart->dataAsText().contains("01m04s90")) << chart->dataAsText().toStdString();
    ASSERT_EQ(chart->actions().size(), 1);
    EXPECT_EQ(chart->contextMenuPolicy(), Qt::ActionsContextMenu);
}

// Only labels a reader can reach are counted: each must have a name, and exactly one may be named
// with the program's title.
TEST_F(WindowTest, TheAboutBoxNamesItsIconAndSaysItsTitleOnce) {
    AboutBox box(window.get());
    box.show();  // a reader passes over what is not on the screen
    int titles = 0;
    for (QLabel* l : box.findChildren<QLabel*>()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(l);
        ASSERT_NE(face, nullptr);
        if (face->state().invisible) continue;
        EXPECT_FALSE(face->text(QAccessible::Name).isEmpty()) << l->objectName().toStdString();
        if (face->text(QAccessible::Name) == "Korimet") ++titles;
    }
    EXPECT_EQ(titles, 1);
}

}  // namespace
}  // namespace korimet
