// ﾗﾝ > 取り込み... and its undo in the window: the folder asked for, the import done by the run
// store while the window goes on, the summary said, the guessed dates marked in the library.
#include <gtest/gtest.h>

#include <QAction>
#include <QSettings>
#include <QString>
#include <QTableView>
#include <filesystem>
#include <fstream>

#include "files/data_file.h"
#include "library/import/ui/import_texts.h"
#include "library/import/ui/import_ui.h"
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
#include "support/temp_dir.h"
#include "support/window_fixture.h"

namespace korimet {
namespace {

namespace fs = std::filesystem;
using test::FakeDialogs;
using test::runWithLaps;
using test::waitUntil;

// The folder setting points the library at a temporary runs folder and is written before the
// window and its two additions are built; the source folder is only created by the writes in each
// test.
class ImportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QSettings().clear();
        library = dir.path() / "runs";
        source = dir.path() / "old laptop";
        QSettings().setValue("Library/Folder", QString::fromStdString(library.string()));
        window = test::windowWithFakeDialogs(dialogs);
        attachRunLibrary(window->addition());
        attachImport(window->addition());
    }
    void TearDown() override {
        window.reset();
        // Settings are cleared again after the window is gone, so the library folder does not
        // carry over into later tests.
        QSettings().clear();
    }
    void trigger(const char* name) {
        window->findChild<QAction*>(QString::fromUtf8(name))->trigger();
    }
    // The message the store's answer ends with.
    QString answered(std::size_t before) {
        // Waits until some dialog call beyond the first before calls has been recorded, then
        // returns the text of the last call, or an empty string if none came.
        EXPECT_TRUE(waitUntil([&] { return dialogs->calls.size() > before; }));
        return dialogs->calls.empty() ? QString() : dialogs->calls.back().text;
    }
    void write(const fs::path& path, const LapData& data, const std::string& memo) {
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(saveDataFile(path.string(), data, memo));
    }

    test::TempDir dir;
    fs::path library;
    fs::path source;
    std::unique_ptr<MainWindow> window;
    FakeDialogs* dialogs = nullptr;
};

TEST_F(ImportTest, AFolderIsImportedSummedUpMarkedAndTakenBack) {
    // The source holds two readable runs, one of them in a subfolder and without a date in its
    // name, plus one file that is not a run.
    write(source / "20240510_101500.krt", runWithLaps({61.2, 60.8}), "spring");
    write(source / "sub" / "no date.krt", runWithLaps({59.9}), "");
    std::ofstream(source / "broken.krt") << "not a run";

    // Cancelled at the folder: nothing asked of the store.
    trigger(importtexts::kMenuItemName);
    // With no folder answer queued the folder dialog is cancelled, so this one call is all that
    // happens and the library folder is never created.
    ASSERT_EQ(dialogs->calls.size(), 1u);
    EXPECT_EQ(dialogs->calls[0].kind, FakeDialogs::Kind::Folder);
    EXPECT_FALSE(fs::exists(library));

    dialogs->answers = {QString::fromStdString(source.string())};
    trigger(importtexts::kMenuItemName);
    // Two folder dialogs have been recorded so far, so the summary is the third call.
    const QString summary = answered(2);
    EXPECT_TRUE(summary.startsWith(
        QString::fromUtf8(importtexts::kSummary).arg(2).arg(0).arg(0).arg(1).arg(1)))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains("broken.krt")) << summary.toStdString();
    // Only the two readable runs reach the library; the broken file is named in the summary
    // instead.
    EXPECT_EQ(test::runFilesUnder(library).size(), 2u);

    // The library window marks the date it had to guess.
    window->findChild<QAction*>(QString::fromUtf8(librarytexts::kMenuItemName))->trigger();
    auto* w = window->findChild<LibraryWindow*>();
    // The library window loads in the background, so the model is read only once it is no longer
    // busy.
    ASSERT_TRUE(w && waitUntil([&] { return !w->busy(); }));
    auto* model = w->findChild<QTableView*>("runTable")->model();
    ASSERT_EQ(model->rowCount(), 2);
    QStringList dates;
    for (int r = 0; r < 2; ++r)
        dates << model->index(r, LibraryTableModel::kDownloaded).data().toString();
    EXPECT_TRUE(dates.contains("2024-05-10 10:15:00")) << dates.join('|').toStdString();
    // Exactly one of the two dates carries the guessed mark: the run whose file name had no date.
    EXPECT_EQ(dates.filter(QString::fromUtf8(librarytexts::kGuessedDate).arg("")).size(), 1)
        << dates.join('|').toStdString();

    // Again: nothing new.
    dialogs->answers = {QString::fromStdString(source.string())};
    trigger(importtexts::kMenuItemName);
    // A second import of the same folder puts both runs in the second count instead of the first,
    // and the last count drops from 1 to 0.
    EXPECT_TRUE(
        answered(dialogs->calls.size())
            .startsWith(
                QString::fromUtf8(importtexts::kSummary).arg(0).arg(2).arg(0).arg(1).arg(0)));

    // Undone, after a question; the sources never changed.
    dialogs->yesNoAnswers = {true};
    trigger(importtexts::kUndoMenuItemName);
    const QString undone = answered(dialogs->calls.size());
    EXPECT_EQ(undone, QString::fromUtf8(importtexts::kUndone).arg(2)) << undone.toStdString();
    EXPECT_TRUE(test::runFilesUnder(library).empty());
    // The open library window updates after the undo without being reopened, so the test waits for
    // its model to empty.
    EXPECT_TRUE(waitUntil([&] { return model->rowCount() == 0; }));
    // The source still holds all three files, the broken one included.
    EXPECT_EQ(test::runFilesUnder(source).size(), 3u);
}

}  // namespace
}  // namespace korimet
