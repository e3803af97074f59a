/*
 * Tests exporting library runs from the library window to CSV and to an Excel workbook. SetUp
 * points the library-folder setting at a temporary directory, builds a main window with fake
 * dialogs and attaches the run library. keep() stores runs, openLibraryWindow() opens the window
 * from its menu action, and exportTo() answers the save dialog and clicks the export button.
 * readBack() has the system Python read each export so that its cells can be compared.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "library/export/ui/export_texts.h"
#include "library/run_library.h"
#include "library/ui/library_table_model.h"
#include "library/ui/library_texts.h"
#include "library/ui/library_window.h"
#include "library/ui/run_library_ui.h"
#include "shell/ui/main_window.h"
#include "support/fake_dialogs.h"
#include "support/files.h"
#include "support/frames.h"
#include "support/pty.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"

namespace korimet {
namespace {

namespace fs = std::filesystem;
using test::FakeDialogs;
using test::runWithLaps;
using test::waitUntil;

// Reads an export with Python's csv module or openpyxl: [[cell, ...], ...] as JSON.
nlohmann::json readBack(const fs::path& file) {
    // For CSV, the byte order mark is dropped and the delimiter is ';' if the first line contains
    // one, otherwise ','. For a workbook, the "Runs" sheet is read, numbers and empty cells are
    // kept as they are, and other values become unescaped strings.
    const char* script =
        "import csv, json, re, sys, openpyxl\n"
        // Office Open XML's escapes (_x000D_), which openpyxl leaves to its reader.
        "x = lambda c: re.sub(r'_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m[1], 16)), c)\n"
        "p = sys.argv[1]\n"
        "if p.endswith('.csv'):\n"
        "    t = open(p, encoding='utf-8-sig', newline='').read()\n"
        "    d = ';' if t.split('\\r\\n')[0].count(';') else ','\n"
        "    rows = list(csv.reader(t.splitlines(True), delimiter=d))\n"
        "else:\n"
        "    rows = [[x(c) if isinstance(c, str) else c if c is None or isinstance(c, (int, "
        "float))\n"
        "             else str(c)\n"
        "             for c in r] for r in "
        "openpyxl.load_workbook(p)['Runs'].iter_rows(values_only=True)]\n"
        "print(json.dumps(rows))\n";
    // The script is written beside the export, so the export's folder must exist, and each call
    // overwrites it.
    const fs::path scriptFile = file.parent_path() / "read_back.py";
    test::writeBytes(scriptFile, script);
    const test::CliResult r = test::runCommand(std::string(KORIMET_SYSTEM_PYTHON) + " " +
                                               test::quoted(scriptFile) + " " + test::quoted(file));
    EXPECT_EQ(r.status, 0) << r.out;
    // On failure an empty array comes back, so the caller's size assertions fail instead of the
    // JSON parse throwing.
    return r.status == 0 ? nlohmann::json::parse(r.out) : nlohmann::json::array();
}

class RunExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Settings are cleared so that values left by earlier tests, such as the last export
        // folder, cannot change what the dialog offers.
        QSettings().clear();
        library = dir.path() / "runs";
        QSettings().setValue("Library/Folder", QString::fromStdString(library.string()));
        window = test::windowWithFakeDialogs(dialogs);
        // This must run after the window exists, because openLibraryWindow() finds the run
        // library's menu action by name.
        attachRunLibrary(window->addition());
    }
    void TearDown() override {
        // The window is destroyed first, so the clear comes after anything the window does while
        // it is torn down.
        window.reset();
        QSettings().clear();
    }
    // Returns the path relative to the library, which is the form the export writes in its first
    // column.
    std::string keep(const LapData& d, const LocalTime& when, const std::string& memo = {}) {
        const KeptRun kept = keepRun(library.string(), d, when);
        EXPECT_TRUE(kept) << kept.error;
        if (!memo.empty()) {
            EXPECT_TRUE(saveDataFile(kept.path, d, memo).ok);
        }
        return fs::relative(kept.path, library).string();
    }
    LibraryWindow& openLibraryWindow() {
        window->findChild<QAction*>(QString::fromUtf8(librarytexts::kMenuItemName))->trigger();
        auto* shown = window->findChild<LibraryWindow*>();
        EXPECT_TRUE(shown && waitUntil([&] { return !shown->reading(); }));
        return *shown;
    }
    // Clicks 書き出し... answering the save dialog with `file`, and waits for the status line.
    QString exportTo(LibraryWindow& w, const fs::path& file) {
        // The answer is queued before the click, because the fake dialog returns it when the save
        // dialog is asked for.
        dialogs->answers.push_back(QString::fromStdString(file.string()));
        auto* status = w.findChild<QLabel*>("libraryStatusLine");
        const QString before = status->text();
        w.findChild<QPushButton*>(exporttexts::kButtonName)->click();
        EXPECT_TRUE(
            waitUntil([&] { return status->text() != before && !status->text().contains("..."); }));
        return status->text();
    }

    test::TempDir dir;
    fs::path library;
    std::unique_ptr<MainWindow> window;
    FakeDialogs* dialogs = nullptr;
};

// The rows shown, in the order shown and under the car filter, go out whole; the next save
// dialog starts where the last export went, and a name that cannot be written is said.
TEST_F(RunExportTest, WritesTheRowsShownAsShown) {
    // The memo begins with "-" and holds a quote, a comma and a CRLF, so it needs quoting and
    // guarding in both formats.
    const std::string memo = "- new tyres, \"soft\"\r\nsecond line";
    const std::string early = keep(runWithLaps({61.5, 60.25}), {2026, 4, 1, 10, 0, 0}, memo);
    const std::string late = keep(runWithLaps({59.0, 60.0, 62.0}), {2026, 5, 1, 10, 0, 0});
    // Car 3 is hidden by the car-7 filter, so only two data rows follow the header.
    keep(runWithLaps({50.0}, kNoTargetTime, 0, 3), {2026, 4, 15, 10, 0, 0});  // another car
    LibraryWindow& w = openLibraryWindow();
    auto* cars = w.findChild<QComboBox*>("carFilter");
    cars->setCurrentIndex(cars->findData(7));
    // Sorting descending by download time puts the May run in row 1 and the April run in row 2.
    w.findChild<QTableView*>("runTable")
        ->sortByColumn(LibraryTableModel::Column::kDownloaded, Qt::DescendingOrder);

    const fs::path out = dir.path() / "exports";
    fs::create_directories(out);
    const QString said = exportTo(w, out / "season.csv");
    EXPECT_TRUE(said.contains("season.csv")) << said.toStdString();
    const nlohmann::json csv = readBack(out / "season.csv");
    ASSERT_EQ(csv.size(), 3u) << csv.dump();
    EXPECT_EQ(csv[0][0], "path");
    EXPECT_EQ(csv[1][0], late);
    EXPECT_EQ(csv[2][0], early);
    EXPECT_EQ(csv[2][13], "'" + memo);  // kept as text, not taken for a formula
    // The CSV must begin with the UTF-8 byte order mark.
    EXPECT_EQ(test::readBytes(out / "season.csv").substr(0, 3), "\xEF\xBB\xBF");

    // A name without an extension becomes a workbook; the dialog offered the last folder.
    exportTo(w, out / "season");
    ASSERT_EQ(dialogs->calls.back().kind, FakeDialogs::Kind::SavePath);
    // The dialog's default path lies in the folder of the previous export.
    EXPECT_EQ(fs::path(dialogs->calls.back().defaultText.toStdString()).parent_path(), out);
    const nlohmann::json book = readBack(out / "season.xlsx");
    ASSERT_EQ(book.size(), 3u) << book.dump();
    EXPECT_EQ(book[1][0], late);
    // In the workbook the memo needs no apostrophe, and its line break survives after readBack
    // unescapes it.
    EXPECT_EQ(book[2][13], memo);
    // Numbers stay numeric in the workbook.
    EXPECT_DOUBLE_EQ(book[1][7].get<double>(), 59.0);

    // A folder that is not there: said, naming the file, and nothing made.
    const fs::path nowhere = dir.path() / "gone" / "season.xlsx";
    const QString failed = exportTo(w, nowhere);
    EXPECT_TRUE(failed.contains(QString::fromStdString(nowhere.string()))) << failed.toStdString();
    ASSERT_EQ(dialogs->calls.back().kind, FakeDialogs::Kind::Message);
    EXPECT_EQ(dialogs->calls.back().icon, MessageIcon::Critical);
    // The export does not create missing folders.
    EXPECT_FALSE(fs::exists(nowhere.parent_path()));
}

}  // namespace
}  // namespace korimet
