#include <gtest/gtest.h>

#include <QAction>
#include <QDBusConnection>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <map>

#include "common/ui/ui_language.h"
#include "common/ui/ui_text.h"
#include "corrections/ui/lap_corrections_ui.h"
#include "device/ui/port_at_start.h"
#include "lapdata/ui/lap_panel.h"
#include "library/import/ui/import_ui.h"
#include "library/ui/run_library_ui.h"
#include "notify/ui/download_notices.h"
#include "pit/ui/pit_texts.h"
#include "sheet/ui/lap_sheet_commands.h"
#include "shell/ui/window_language.h"
#include "support/frames.h"
#include "support/window_fixture.h"
#include "tools/ui/analysis_menu.h"

namespace korimet {
namespace {

// The access key a menu text gives ("&&" is an ampersand), upper case; none is 0.
QChar accessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return QChar(0);
}

// The window with every addition that main() attaches; the pit view lives in a program of
// its own (network libraries), so its item is checked by its text.
class AdditionsMenuKeys : public test::WindowInTempFolder {
  protected:
    void SetUp() override {
        WindowInTempFolder::SetUp();
        makeWindow();
        const Addition a = window->addition();
        attachAnalysisMenu(a);
        attachLapSheet(a);
        attachRunLibrary(a);
        attachImport(a);
        attachLapCorrections(a);
        attachDownloadNotices(a, QDBusConnection(QStringLiteral("none")), [](const auto&) {});
        attachPortAtStart(a);
        new LanguageMenu(*window);  // owned by the window
    }
    void TearDown() override {
        applyLanguage(QStringLiteral("none"));
        window.reset();
        QSettings().clear();
        WindowInTempFolder::TearDown();
    }
    QMenu& menu() { return *window->findChild<QMenu*>(QStringLiteral("mnuRun")); }
};

// Every item of the additions' menu has an access key of its own, in either language, so the
// keyboard alone reaches each: Alt+R, then the key.
TEST_F(AdditionsMenuKeys, EveryItemHasAnAccessKeyOfItsOwnInEitherLanguage) {
    for (const char* language : {"ja", "en"}) {
        SCOPED_TRACE(language);
        applyLanguage(QString::fromLatin1(language));
        std::map<QChar, QString> taken;
        const auto take = [&](const QString& text) {
            const QChar key = accessKey(text);
            EXPECT_NE(key, QChar(0)) << text.toStdString();
            const auto [at, added] = taken.emplace(key, text);
            EXPECT_TRUE(added) << text.toStdString() << " and " << at->second.toStdString();
        };
        int items = 0;
        for (QAction* action : menu().actions()) {
            if (action->isSeparator()) continue;
            take(action->text());
            ++items;
        }
        take(uiText(pittexts::kMenuItem));
        EXPECT_GE(items, 12);
    }
}

// The race simulation and the comparison, which the toolbar alone offered, run from the menu.
TEST_F(AdditionsMenuKeys, RaceSimulationAndComparisonRunFromTheMenu) {
    window->deviceLink().feedBytes(test::frameFor(test::runWithLaps({61.0, 62.0, 60.5})));
    QLabel* raceLine = window->lapPanel().controls().raceLineLabel;
    const QString before = raceLine->text();
    dialogs->answers = {QStringLiteral("5")};
    window->findChild<QAction*>(analysismenutexts::kRaceItemName)->trigger();
    ASSERT_FALSE(dialogs->calls.empty());
    EXPECT_EQ(dialogs->calls.back().kind, test::FakeDialogs::Kind::Input);
    EXPECT_NE(raceLine->text(), before);

    dialogs->calls.clear();
    window->findChild<QAction*>(analysismenutexts::kCompareItemName)->trigger();
    ASSERT_FALSE(dialogs->calls.empty());
    EXPECT_EQ(dialogs->calls.front().kind, test::FakeDialogs::Kind::OpenPath);
}

}  // namespace
}  // namespace korimet
