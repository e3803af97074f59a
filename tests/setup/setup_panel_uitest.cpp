#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <filesystem>
#include <memory>
#include <random>

#include "library/run_library.h"
#include "library/ui/library_table_model.h"
#include "library/ui/library_texts.h"
#include "library/ui/library_window.h"
#include "library/ui/run_library_ui.h"
#include "setup/car_names.h"
#include "setup/effect/effect_texts.h"
#include "setup/setup_file.h"
#include "setup/ui/effect_window.h"
#include "setup/ui/setup_texts.h"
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

// The library window with its setup panel, the library in a temporary folder.
class SetupPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QSettings().clear();
        library = dir.path() / "runs";
        QSettings().setValue("Library/Folder", QString::fromStdString(library.string()));
        window = test::windowWithFakeDialogs(dialogs);
        attachRunLibrary(window->addition());
    }
    void TearDown() override {
        window.reset();
        QSettings().clear();
    }
    std::string keep(const LapData& d, const LocalTime& when) {
        const KeptRun kept = keepRun(library.string(), d, when);
        EXPECT_TRUE(kept) << kept.error;
        return kept.path;
    }
    LibraryWindow& open() {
        window->findChild<QAction*>(QString::fromUtf8(librarytexts::kMenuItemName))->trigger();
        auto* shown = window->findChild<LibraryWindow*>();
        EXPECT_TRUE(shown && waitUntil([&] { return !shown->reading(); }));
        return *shown;
    }
    static bool settled(LibraryWindow& w) {
        return waitUntil([&] { return !w.busy(); });
    }
    QTableView& table(LibraryWindow& w) { return *w.findChild<QTableView*>("runTable"); }
    void choose(LibraryWindow& w, int row) {
        QTableView& view = table(w);
        view.selectionModel()->setCurrentIndex(
            view.model()->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        EXPECT_TRUE(settled(w));
    }
    template <typename T>
    T* child(LibraryWindow& w, const char* name) {
        return w.findChild<T*>(QString::fromUtf8(name));
    }
    // Types a note into the panel and sets it, as the racer does.
    void setNote(LibraryWindow& w, const QString& key, const QString& value) {
        child<QComboBox>(w, "setupKey")->setEditText(key);
        child<QLineEdit>(w, "setupValue")->setText(value);
        child<QPushButton>(w, "setSetupButton")->click();
        EXPECT_TRUE(settled(w));
    }
    SetupNotes notesOf(const std::string& run) { return loadSetupNotes(run).notes; }
    std::vector<QString> shownNotes(LibraryWindow& w) {
        auto* notes = child<QTableWidget>(w, "setupTable");
        std::vector<QString> shown;
        for (int r = 0; r < notes->rowCount(); ++r)
            shown.push_back(notes->item(r, 0)->text() + " = " + notes->item(r, 1)->text());
        return shown;
    }

    test::TempDir dir;
    fs::path library;
    std::unique_ptr<MainWindow> window;
    FakeDialogs* dialogs = nullptr;
};

// Set, change, remove: each written beside the run, the run's own bytes untouched, and the
// panel and the table's column follow the file.
TEST_F(SetupPanelTest, NotesAreWrittenBesideTheRunAndShown) {
    const std::string run = keep(runWithLaps({61.5, 60.25}), {2026, 12, 10, 9, 0, 0});
    const std::string before = test::readBytes(run);
    LibraryWindow& w = open();
    choose(w, 0);
    setNote(w, QStringLiteral("motor"), QStringLiteral("B"));
    setNote(w, QStringLiteral("タイヤ 前"), QStringLiteral("0.8 bar"));
    EXPECT_EQ(notesOf(run), (SetupNotes{{{"motor", "B"}, {"タイヤ 前", "0.8 bar"}}, false}));
    ASSERT_TRUE(waitUntil([&] { return shownNotes(w).size() == 2; }));
    EXPECT_EQ(shownNotes(w)[1], QStringLiteral("タイヤ 前 = 0.8 bar"));
    const QModelIndex column = table(w).model()->index(0, LibraryTableModel::kSetup);
    EXPECT_TRUE(waitUntil([&] {
        return column.data().toString() == QStringLiteral("motor = B, タイヤ 前 = 0.8 bar");
    }));

    setNote(w, QStringLiteral("motor"), QStringLiteral("C"));
    child<QComboBox>(w, "setupKey")->setEditText(QStringLiteral("タイヤ 前"));
    child<QPushButton>(w, "removeSetupButton")->click();
    ASSERT_TRUE(settled(w));
    EXPECT_EQ(notesOf(run), (SetupNotes{{{"motor", "C"}}, false}));
    EXPECT_EQ(test::readBytes(run), before);
    EXPECT_TRUE(dialogs->calls.empty());
}

// A change made meanwhile by another program is never written over: the racer is told, the
// file keeps the other program's notes, and the panel shows them.
TEST_F(SetupPanelTest, AChangeMadeElsewhereIsNotWrittenOver) {
    const std::string run = keep(runWithLaps({61.5}), {2026, 12, 10, 9, 0, 0});
    ASSERT_FALSE(saveSetupNotes(run, {{{"motor", "A"}}, false}));
    LibraryWindow& w = open();
    choose(w, 0);
    ASSERT_TRUE(waitUntil([&] { return shownNotes(w).size() == 1; }));
    // Another laptop's change arrives between the panel's reading and the racer's click.
    ASSERT_FALSE(saveSetupNotes(run, {{{"motor", "X"}, {"gear", "64"}}, false}));
    setNote(w, QStringLiteral("motor"), QStringLiteral("B"));
    EXPECT_EQ(notesOf(run), (SetupNotes{{{"motor", "X"}, {"gear", "64"}}, false}));
    ASSERT_FALSE(dialogs->calls.empty());
    EXPECT_EQ(dialogs->calls.back().kind, FakeDialogs::Kind::Message);
    EXPECT_TRUE(dialogs->calls.back().text.contains(QString::fromStdString(run + ".setup")))
        << dialogs->calls.back().text.toStdString();
    EXPECT_TRUE(waitUntil([&] { return shownNotes(w).size() == 2; }));
}

// A new download of a car starts with the car's previous notes, shown as carried until the
// racer confirms them; the keys the car used are offered first.
TEST_F(SetupPanelTest, CarriedNotesWaitForTheRacersConfirmation) {
    const std::string first = keep(runWithLaps({61.5}), {2026, 12, 10, 9, 0, 0});
    ASSERT_FALSE(saveSetupNotes(first, {{{"motor", "B"}, {"gear", "64"}}, false}));
    const std::string second = keep(runWithLaps({60.5}), {2026, 12, 10, 10, 0, 0});
    EXPECT_EQ(loadSetupNotes(second).notes, (SetupNotes{{{"motor", "B"}, {"gear", "64"}}, true}));
    LibraryWindow& w = open();
    choose(w, 1);
    auto* confirm = child<QPushButton>(w, "confirmSetupButton");
    EXPECT_TRUE(waitUntil([&] { return !confirm->isHidden(); }));
    EXPECT_EQ(child<QLabel>(w, "setupNote")->text(), QString::fromUtf8(setuptexts::kCarried));
    auto* keys = child<QComboBox>(w, "setupKey");
    ASSERT_GE(keys->count(), 2);
    EXPECT_EQ(keys->itemText(0), QStringLiteral("motor"));
    confirm->click();
    ASSERT_TRUE(settled(w));
    EXPECT_EQ(loadSetupNotes(second).notes, (SetupNotes{{{"motor", "B"}, {"gear", "64"}}, false}));
    EXPECT_TRUE(waitUntil([&] { return confirm->isHidden(); }));
}

// A car's name is kept in the library folder and shown beside its number; an empty name
// asks before taking it away.
TEST_F(SetupPanelTest, CarNamesAreKeptInTheLibraryAndShown) {
    keep(runWithLaps({61.5}, kNoTargetTime, 0, 7), {2026, 12, 10, 9, 0, 0});
    LibraryWindow& w = open();
    choose(w, 0);
    dialogs->answers.push_back(QStringLiteral("ミニ四駆 (息子)"));
    child<QPushButton>(w, "carNameButton")->click();
    ASSERT_TRUE(settled(w));
    EXPECT_EQ(carName(loadCarNames(library.string()).names, 7),
              std::optional<std::string>("ミニ四駆 (息子)"));
    const QModelIndex name = table(w).model()->index(0, LibraryTableModel::kCarName);
    EXPECT_TRUE(
        waitUntil([&] { return name.data().toString() == QStringLiteral("ミニ四駆 (息子)"); }));
    EXPECT_TRUE(waitUntil([&] {
        return child<QLabel>(w, "setupCarLine")->text().endsWith(QStringLiteral("ミニ四駆 (息子)"));
    }));

    // Cancelled (no text) and then not confirmed: the name stays.
    child<QPushButton>(w, "carNameButton")->click();
    ASSERT_TRUE(settled(w));
    EXPECT_TRUE(carName(loadCarNames(library.string()).names, 7).has_value());
    dialogs->yesNoAnswers.push_back(true);
    child<QPushButton>(w, "carNameButton")->click();
    ASSERT_TRUE(settled(w));
    EXPECT_FALSE(carName(loadCarNames(library.string()).names, 7).has_value());
    EXPECT_TRUE(waitUntil([&] { return name.data().toString().isEmpty(); }));
}

// The filter takes a note: `key = value` shows the runs with that value, a key alone the
// runs with any value of it.
TEST_F(SetupPanelTest, TheFilterTakesANote) {
    const char* motors[] = {"A", "B", "B", nullptr};
    int minute = 0;
    for (const char* motor : motors) {
        // Laps of their own: files of one run are listed as one row.
        const std::string run = keep(runWithLaps({61.5 + minute}), {2026, 12, 10, 9, minute, 0});
        ++minute;
        // Every run but the first starts with its car's previous notes: each is set here.
        ASSERT_FALSE(
            saveSetupNotes(run, motor ? SetupNotes{{{"motor", motor}}, false} : SetupNotes{}));
    }
    LibraryWindow& w = open();
    QAbstractItemModel& rows = *table(w).model();
    ASSERT_EQ(rows.rowCount(), 4);
    auto* filter = child<QLineEdit>(w, "noteFilter");
    const struct {
        const char* text;
        int rows;
    } cases[] = {{"motor = B", 2}, {"motor=A", 1}, {"motor", 3}, {"motor = Z", 0}, {"", 4}};
    for (const auto& c : cases) {
        filter->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(rows.rowCount(), c.rows) << c.text;
    }
}

// Two motors run on the same days, one clearly faster: the window names the reference, and
// the other a likely difference of the right sign.
TEST_F(SetupPanelTest, TheEffectWindowComparesTheValuesOfANote) {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.05);
    for (int day = 10; day <= 11; ++day) {
        for (int i = 0; i < 8; ++i) {
            const bool b = i % 2 == 1;
            LapData d = runWithLaps({}, kNoTargetTime, 0, 7);
            d.lapCount = 10;
            for (int lap = 0; lap < d.lapCount; ++lap)
                d.laps[static_cast<std::size_t>(lap)] = 60.0 + (b ? -0.6 : 0.0) + noise(random);
            const std::string run = keep(d, {2026, 12, day, 9, i, 0});
            ASSERT_FALSE(saveSetupNotes(run, {{{"motor", b ? "B" : "A"}}, false}));
        }
    }
    LibraryWindow& w = open();
    choose(w, 0);
    child<QPushButton>(w, "effectButton")->click();
    auto* effect = window->findChild<EffectWindow*>();
    ASSERT_NE(effect, nullptr);
    auto* results = effect->findChild<QTableWidget*>("effectTable");
    ASSERT_TRUE(waitUntil([&] { return results->rowCount() == 2; }));
    const int verdict = results->columnCount() - 1;
    EXPECT_EQ(results->item(0, 0)->text(), QStringLiteral("A"));  // A comes first of equals
    EXPECT_EQ(results->item(0, verdict)->text(), QString::fromUtf8(effecttexts::kReference));
    EXPECT_EQ(results->item(1, 0)->text(), QStringLiteral("B"));
    EXPECT_EQ(results->item(1, verdict)->text(), QString::fromUtf8(effecttexts::kLikely));
    EXPECT_TRUE(results->item(1, 4)->text().startsWith(QLatin1Char('-')))
        << results->item(1, 4)->text().toStdString();
}

}  // namespace
}  // namespace korimet
