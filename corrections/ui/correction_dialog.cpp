/*
 * Lists every lap of the corrector's run with its verdict, suggested fix and chosen fix, and lets
 * the user pick, for each row, one of the fixes that checkCorrection accepts, then applies the
 * picked set as steps through RunCorrector. Each time the corrector signals changed, refresh
 * rebuilds rows_ from the run and showRows turns rows_ into table items, so row r of the table is
 * always rows_[r]. Apply, undo and undo-all run under runGuarded, and refused_ carries the count
 * of steps not made into the state line until an undo. On a language change, the texts are
 * translated in place and the rows are not rebuilt.
 */
#include "corrections/ui/correction_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <limits>

#include "common/ui/ui_text.h"
#include "corrections/ui/correction_texts.h"
#include "corrections/ui/run_corrector.h"
#include "lapdata/lap_time.h"
#include "session/command_guard.h"

namespace korimet {

namespace {

namespace t = correctiontexts;

QString qs(const char* text) { return uiText(text); }

// Columns is the count of the others; it sizes the table and the cells array, and the order
// matches the headings in showHeadings.
enum Column { LapColumn, TimeColumn, VerdictColumn, SuggestionColumn, ChoiceColumn, Columns };

const char* fixText(std::optional<CorrectionKind> kind) {
    if (!kind) return t::kFixNone;
    switch (*kind) {
        case CorrectionKind::MergeIntoNext:
            return t::kFixMergeNext;
        case CorrectionKind::MergeIntoPrevious:
            return t::kFixMergePrevious;
        case CorrectionKind::Split:
            return t::kFixSplit;
        case CorrectionKind::LeaveOut:
            return t::kFixLeaveOut;
    }
    // Reached only for a value outside the four enumerators.
    return t::kFixNone;
}

// The order of checks sets the priority: left out beats a suspect, and a suspect beats a merged or
// split origin, so a merged lap that is also short shows short.
const char* verdictText(const CorrectedLap& lap, Suspect suspect) {
    if (lap.leftOut) return t::kVerdictLeftOut;
    if (suspect == Suspect::Short) return t::kVerdictShort;
    if (suspect == Suspect::Long) return t::kVerdictLong;
    if (lap.origin == LapOrigin::Merged) return t::kVerdictMerged;
    if (lap.origin == LapOrigin::Split) return t::kVerdictSplit;
    return "";
}

// This order is the order of the fixes in the choice box, after the none item.
constexpr CorrectionKind kAllKinds[] = {CorrectionKind::MergeIntoNext,
                                        CorrectionKind::MergeIntoPrevious, CorrectionKind::Split,
                                        CorrectionKind::LeaveOut};

// The laps a step changes, from the lowest: a merge into the previous lap changes that one.
int lowestLapChanged(const Correction& step) {
    // For example, a merge into the previous lap at lap 5 gives 4, and any other kind at lap 5
    // gives 5.
    return step.kind == CorrectionKind::MergeIntoPrevious ? step.lap - 1 : step.lap;
}

}  // namespace

CorrectionDialog::CorrectionDialog(RunCorrector& corrector, QWidget& window)
    : QDialog(&window, Qt::Window), corrector_(corrector) {
    setObjectName(qs(t::kWindowName));
    setFixedText(this, t::kWindowTitle, TextRole::WindowTitle);
    // Widgets exist before refresh fills them, and refresh runs once here so that the first view
    // is filled before any changed signal.
    build();
    connect(&corrector_, &RunCorrector::changed, this, &CorrectionDialog::refresh);
    refresh();
}

void CorrectionDialog::build() {
    auto* layout = new QVBoxLayout(this);  // owned by the dialog

    lapList = new QTableWidget(0, Columns, this);  // owned by the dialog
    lapList->setObjectName("lapList");
    setFixedText(lapList, t::kLapListAccessibleName, TextRole::AccessibleName);
    showHeadings();
    lapList->verticalHeader()->hide();
    lapList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lapList->setSelectionBehavior(QAbstractItemView::SelectRows);
    lapList->setSelectionMode(QAbstractItemView::SingleSelection);
    lapList->horizontalHeader()->setStretchLastSection(true);
    // Tab leaves the table instead of walking its cells.
    lapList->setTabKeyNavigation(false);
    layout->addWidget(lapList, 1);

    auto* choiceRow = new QHBoxLayout;       // owned by the layout
    auto* choiceCaption = new QLabel(this);  // owned by the dialog
    setFixedText(choiceCaption, t::kChoiceCaption);
    choiceBox = new QComboBox(this);  // owned by the dialog
    choiceBox->setObjectName("choiceBox");
    choiceCaption->setBuddy(choiceBox);
    choiceRow->addWidget(choiceCaption);
    choiceRow->addWidget(choiceBox, 1);
    layout->addLayout(choiceRow);

    stateLabel = new QLabel(this);  // owned by the dialog
    stateLabel->setObjectName("stateLabel");
    stateLabel->setWordWrap(true);
    layout->addWidget(stateLabel);

    auto* limits = new QGroupBox(this);  // owned by the dialog
    setFixedText(limits, t::kLimitsCaption);
    auto* limitsRow = new QHBoxLayout(limits);  // owned by the box
    auto addLimit = [&](const char* caption, const char* suffix, const char* name, double low,
                        double high, double step) {
        auto* label = new QLabel(limits);  // owned by the box
        setFixedText(label, caption);
        auto* box = new QDoubleSpinBox(limits);  // owned by the box
        box->setObjectName(name);
        box->setDecimals(2);
        box->setRange(low, high);
        box->setSingleStep(step);
        box->setSuffix(qs(suffix));
        // The untranslated suffix is kept as a property so that changeEvent can translate it
        // again, since the box only holds the translated text.
        box->setProperty("korimetSuffix", QByteArray(suffix));
        label->setBuddy(box);
        limitsRow->addWidget(label);
        limitsRow->addWidget(box);
        return box;
    };
    // The short limit stays below 1 and the long limit (next) stays above 1, each within its box's
    // range.
    shortLimitBox =
        addLimit(t::kShortLimitCaption, t::kShortLimitSuffix, "shortLimitBox", 0.05, 0.99, 0.05);
    longLimitBox =
        addLimit(t::kLongLimitCaption, t::kLongLimitSuffix, "longLimitBox", 1.01, 5.0, 0.1);
    limitsRow->addStretch(1);
    layout->addWidget(limits);
    limitsProblemLabel = new QLabel(this);  // owned by the dialog
    limitsProblemLabel->setObjectName("limitsProblemLabel");
    limitsProblemLabel->hide();
    layout->addWidget(limitsProblemLabel);

    auto* buttons = new QDialogButtonBox(this);  // owned by the dialog
    applyButton = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    applyButton->setObjectName("applyButton");
    setFixedText(applyButton, t::kApplyButton);
    undoButton = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    undoButton->setObjectName("undoButton");
    setFixedText(undoButton, t::kUndoButton);
    undoAllButton = buttons->addButton(QString(), QDialogButtonBox::ResetRole);
    undoAllButton->setObjectName("undoAllButton");
    setFixedText(undoAllButton, t::kUndoAllButton);
    QPushButton* closeButton = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    closeButton->setObjectName("closeButton");
    setFixedText(closeButton, t::kCloseButton);
    for (QPushButton* button : {applyButton, undoButton, undoAllButton, closeButton})
        button->setAutoDefault(false);
    layout->addWidget(buttons);

    connect(lapList, &QTableWidget::itemSelectionChanged, this, &CorrectionDialog::onRowSelected);
    // Activated fires only for a user's pick, not for setCurrentIndex in onRowSelected, so filling
    // the box never changes a row's choice.
    connect(choiceBox, &QComboBox::activated, this, &CorrectionDialog::onChoiceChosen);
    // The buttons that write the correction file run under the guard every command of the
    // window runs under, named by the button.
    auto guarded = [this](QPushButton* button, std::function<void()> command) {
        return [this, button, command = std::move(command)] {
            // The button text is read at click time, so the command name follows the current
            // language.
            runGuarded(corrector_.dialogs(), commandName(button->text()), command);
        };
    };
    connect(applyButton, &QPushButton::clicked, this,
            guarded(applyButton, [this] { applyChoices(); }));
    connect(undoButton, &QPushButton::clicked, this, guarded(undoButton, [this] {
                // The refused count belongs to the last apply, so an undo clears it before the
                // corrector changes and refresh shows the new state.
                refused_ = 0;
                corrector_.undo();
            }));
    connect(undoAllButton, &QPushButton::clicked, this, guarded(undoAllButton, [this] {
                refused_ = 0;
                corrector_.undoAll();
            }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Refresh blocks these signals while it writes the corrector's limits back, so showing the
    // values does not call setLimits again.
    connect(shortLimitBox, &QDoubleSpinBox::valueChanged, this, &CorrectionDialog::onLimitsEdited);
    connect(longLimitBox, &QDoubleSpinBox::valueChanged, this, &CorrectionDialog::onLimitsEdited);

    // Room for the five columns and a long run's laps, well inside a 1366x768 screen.
    resize(640, 560);
}

void CorrectionDialog::refresh() {
    const CorrectedRun& run = corrector_.corrections().run();
    rows_.clear();
    if (corrector_.hasRun()) {
        // Suggested laps come first, in lap order, then the rest; row.lap keeps the lap's real
        // index. For example, suggestions at laps 3 and 7 of a 10-lap run give rows for laps 3, 7,
        // 0, 1, 2, 4, 5, 6, 8, 9.
        const std::vector<Suggestion> suggestions = suggestCorrections(run, corrector_.limits());
        std::vector<Row> others;
        for (std::size_t i = 0; i < run.laps.size(); ++i) {
            Row row;
            row.lap = static_cast<int>(i);
            for (const CorrectionKind kind : kAllKinds) {
                // A fix is offered for a lap only when checkCorrection refuses nothing for it on
                // the current laps.
                if (checkCorrection(run.laps, {kind, row.lap}) == CorrectionRefusal::None)
                    row.possible.push_back(kind);
            }
            const auto suggested =
                std::find_if(suggestions.begin(), suggestions.end(),
                             [&](const Suggestion& s) { return s.lap == row.lap; });
            if (suggested != suggestions.end()) {
                row.suspect = suggested->suspect;
                row.suggestion = suggested->fix;
                // The suggested fix starts as the choice, so Apply is enabled as soon as any lap
                // is suspect.
                row.choice = suggested->fix.kind;
                rows_.push_back(row);
            } else {
                others.push_back(row);
            }
        }
        rows_.insert(rows_.end(), others.begin(), others.end());
    }
    {
        // Without the blockers, setValue would fire valueChanged and push the same limits back
        // through onLimitsEdited.
        const QSignalBlocker blockShort(shortLimitBox);
        const QSignalBlocker blockLong(longLimitBox);
        shortLimitBox->setValue(corrector_.limits().shortBelow);
        longLimitBox->setValue(corrector_.limits().longAbove);
    }
    showRows();
    showState();
    const std::size_t steps = corrector_.corrections().steps().size();
    showApplyEnabled();
    // While the file is being written, no step can be taken on top of the one under way.
    undoButton->setEnabled(steps > 0 && !corrector_.busy());
    undoAllButton->setEnabled(steps > 0 && !corrector_.busy());
}

void CorrectionDialog::showApplyEnabled() {
    // Apply needs an idle corrector and at least one row with a choice; the none item leaves a row
    // without one.
    applyButton->setEnabled(
        !corrector_.busy() &&
        std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.choice.has_value(); }));
}

void CorrectionDialog::showState() {
    const std::size_t steps = corrector_.corrections().steps().size();
    // Counts rows with a suggested fix, which are exactly the rows the suggestions matched in
    // refresh.
    const auto suspects = static_cast<int>(
        std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.suggestion; }));
    QStringList state;
    if (!corrector_.hasRun()) {
        state << qs(t::kNoRun);
    } else {
        state << (suspects > 0 ? qs(t::kSuspectCount).arg(suspects) : qs(t::kNoSuspects));
        state << (steps > 0 ? qs(t::kStepCount).arg(steps) : qs(t::kAsDownloaded));
        if (refused_ > 0) state << qs(t::kRefused).arg(refused_);
    }
    stateLabel->setText(state.join(QStringLiteral("  ")));
}

void CorrectionDialog::showHeadings() {
    lapList->setHorizontalHeaderLabels({qs(t::kColumnLap), qs(t::kColumnTime),
                                        qs(t::kColumnVerdict), qs(t::kColumnSuggestion),
                                        qs(t::kColumnChoice)});
}

// The rows as they are, choices and selection kept, in the window's language now.
void CorrectionDialog::showRowTexts() {
    const CorrectedRun& run = corrector_.corrections().run();
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const Row& row = rows_[r];
        // Rows hold indices into this same run, since rows_ was built from it in refresh; the Lap
        // and Time cells have no words and are left alone.
        const CorrectedLap& lap = run.laps[static_cast<std::size_t>(row.lap)];
        const auto at = static_cast<int>(r);
        lapList->item(at, VerdictColumn)->setText(qs(verdictText(lap, row.suspect)));
        lapList->item(at, SuggestionColumn)
            ->setText(row.suggestion ? qs(fixText(row.suggestion->kind)) : QString());
        lapList->item(at, ChoiceColumn)->setText(qs(fixText(row.choice)));
    }
    for (int i = 0; i < choiceBox->count(); ++i) {
        // The item data is -1 for the none item and otherwise the fix's enum value, as
        // onRowSelected stores it.
        const int kind = choiceBox->itemData(i).toInt();
        choiceBox->setItemText(
            i, qs(kind < 0 ? t::kFixNone : fixText(static_cast<CorrectionKind>(kind))));
    }
    lapList->resizeColumnsToContents();
}

void CorrectionDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        showHeadings();
        for (QDoubleSpinBox* box : {shortLimitBox, longLimitBox})
            box->setSuffix(qs(box->property("korimetSuffix").toByteArray().constData()));
        showRowTexts();
        showState();
        // The label is shown only while the limits are rejected, so its text needs translating
        // only then.
        if (limitsProblemLabel->isVisibleTo(this))
            limitsProblemLabel->setText(qs(t::kLimitsInvalid));
    }
    // The base handler still runs for every event, including a language change.
    QDialog::changeEvent(event);
}

void CorrectionDialog::showRows() {
    const CorrectedRun& run = corrector_.corrections().run();
    // The blocker keeps clearing and filling from firing itemSelectionChanged halfway through;
    // onRowSelected is called once at the end instead.
    const QSignalBlocker block(lapList);
    lapList->clearContents();
    lapList->setRowCount(static_cast<int>(rows_.size()));
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const Row& row = rows_[r];
        const CorrectedLap& lap = run.laps[static_cast<std::size_t>(row.lap)];
        // Lap numbers shown are one-based: row.lap 0 shows as 1.
        const QString cells[Columns] = {
            QString::number(row.lap + 1),
            QString::fromStdString(lapTimeOrPlaceholder(lap.seconds)),
            qs(verdictText(lap, row.suspect)),
            row.suggestion ? qs(fixText(row.suggestion->kind)) : QString(),
            qs(fixText(row.choice)),
        };
        for (int c = 0; c < Columns; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);  // owned by the table
            // Only the Lap and Time columns, indices 0 and 1, are right-aligned.
            if (c <= TimeColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lapList->setItem(static_cast<int>(r), c, item);
        }
    }
    lapList->resizeColumnsToContents();
    if (!rows_.empty()) lapList->selectRow(0);
    // Selecting row 0 happened under the blocker, so the choice box is filled here directly; with
    // no rows, it ends up empty and disabled.
    onRowSelected();
}

void CorrectionDialog::onRowSelected() {
    // The fixes differ from lap to lap, so the box is emptied before each fill.
    choiceBox->clear();
    const int current = lapList->currentRow();
    const bool any = current >= 0 && current < static_cast<int>(rows_.size());
    choiceBox->setEnabled(any);
    if (!any) return;
    const Row& row = rows_[static_cast<std::size_t>(current)];
    choiceBox->addItem(qs(t::kFixNone), -1);
    for (const CorrectionKind kind : row.possible)
        choiceBox->addItem(qs(fixText(kind)), static_cast<int>(kind));
    const int chosen = row.choice ? static_cast<int>(*row.choice) : -1;
    // If the row's choice is not among the items, findData gives -1 and the box shows the none
    // item at index 0.
    choiceBox->setCurrentIndex(std::max(0, choiceBox->findData(chosen)));
}

void CorrectionDialog::onChoiceChosen(int index) {
    const int current = lapList->currentRow();
    // A negative index would come from an empty box.
    if (current < 0 || current >= static_cast<int>(rows_.size()) || index < 0) return;
    Row& row = rows_[static_cast<std::size_t>(current)];
    const int kind = choiceBox->itemData(index).toInt();
    if (kind < 0) {
        row.choice.reset();
    } else {
        row.choice = static_cast<CorrectionKind>(kind);
    }
    // Only the Choice cell changes, so the table keeps its selection and the other cells.
    lapList->item(current, ChoiceColumn)->setText(qs(fixText(row.choice)));
    showApplyEnabled();
}

void CorrectionDialog::applyChoices() {
    std::vector<Correction> chosen;
    for (const Row& row : rows_) {
        if (row.choice) chosen.push_back({*row.choice, row.lap});
    }
    // Steps are taken from the highest lap down. For example, with choices Split at 7,
    // MergeIntoNext at 6, MergeIntoPrevious at 4 and LeaveOut at 3: 7 is kept (lowest becomes 7);
    // 6 reaches 7 and is skipped; 4 is kept (lowest becomes 3); 3 reaches 3 and is skipped. That
    // leaves steps 7 and 4, with 2 overlapping.
    std::sort(chosen.begin(), chosen.end(),
              [](const Correction& a, const Correction& b) { return a.lap > b.lap; });
    // A step that would land on a lap an earlier step already changed is left for the
    // racer to look at again.
    std::vector<Correction> steps;
    int overlapping = 0;
    int lowestChanged = std::numeric_limits<int>::max();
    for (const Correction& step : chosen) {
        // Reach is the highest lap a step touches; only a merge into the next lap reaches past its
        // own lap.
        const int reach = step.kind == CorrectionKind::MergeIntoNext ? step.lap + 1 : step.lap;
        if (reach >= lowestChanged) {
            ++overlapping;
            continue;
        }
        steps.push_back(step);
        lowestChanged = lowestLapChanged(step);
    }
    refused_ = overlapping;
    // The state line then shows overlaps plus whatever count apply returns.
    refused_ += corrector_.apply(steps);
    // Once more, for the count of steps not made.
    refresh();
}

void CorrectionDialog::onLimitsEdited() {
    const SuspectLimits limits{shortLimitBox->value(), longLimitBox->value()};
    // Whether the corrector accepts the pair decides if the problem label shows. On rejection, the
    // boxes keep the typed values.
    const bool ok = corrector_.setLimits(limits);
    limitsProblemLabel->setText(ok ? QString() : qs(t::kLimitsInvalid));
    limitsProblemLabel->setVisible(!ok);
}

}  // namespace korimet
