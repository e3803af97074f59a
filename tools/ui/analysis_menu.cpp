/*
 * Adds the race simulation and the data comparison to the additions' menu as actions with fixed
 * text and object names. Each action's trigger calls its AnalysisCommands member through
 * runGuarded, named by the action's text.
 */
#include "tools/ui/analysis_menu.h"

#include <QAction>
#include <QMenu>

#include "common/ui/ui_text.h"
#include "session/addition.h"
#include "session/command_guard.h"
#include "tools/ui/analysis_commands.h"

namespace korimet {

void attachAnalysisMenu(const Addition& addition) {
    // Taken as pointers so the slot lambda can copy them by value, since it runs after this
    // function returns.
    AnalysisCommands* analysis = &addition.analysis;
    Dialogs* dialogs = &addition.dialogs;
    auto add = [&](const char* text, const char* name, void (AnalysisCommands::*command)()) {
        QAction* action = addition.menu.addAction(QString());  // the menu owns it
        setFixedText(action, text);
        action->setObjectName(QString::fromUtf8(name));
        // Under the guard every menu command runs under, named as the menu shows it.
        QObject::connect(
            action, &QAction::triggered, analysis, [analysis, dialogs, action, command] {
                // The action's text is read when triggered, so the guard's name matches what the
                // menu shows at that moment.
                runGuarded(*dialogs, commandName(action->text()), [&] { (analysis->*command)(); });
            });
    };
    add(analysismenutexts::kRaceItem, analysismenutexts::kRaceItemName,
        &AnalysisCommands::simulateRace);
    add(analysismenutexts::kCompareItem, analysismenutexts::kCompareItemName,
        &AnalysisCommands::compareData);
}

}  // namespace korimet
