/*
 * Builds the library window: a sortable, filterable table of the runs in the library folder, with
 * commands that act on the chosen rows. The shared RunStore does the slow work of listing,
 * trashing, merging versions and writing the day sheet PDF as numbered jobs. The window keeps each
 * job's number in trashJob_, mergeJob_ or daySheetJob_, acts only on a store signal that carries
 * that number, then clears it. Rows live in LibraryTableModel and are shown through
 * LibrarySortProxy, so every table index is mapped to the model before it indexes entries(). The
 * current row drives the memo and setup tabs, the trend chart and the status line. Nothing is
 * listed until refresh() sets the folder and opens the store.
 */
#include "library/ui/library_window.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "common/ui/accessibility.h"
#include "common/ui/ui_text.h"
#include "corrections/settings/limit_settings.h"
#include "files/ui/file_commands.h"
#include "library/export/ui/export_texts.h"
#include "library/export/ui/export_ui.h"
#include "library/settings/library_folder.h"
#include "library/ui/library_memo_box.h"
#include "library/ui/library_table_model.h"
#include "library/ui/library_texts.h"
#include "library/ui/trend_chart.h"
#include "messages/file_messages.h"
#include "session/command_guard.h"
#include "session/dialogs.h"
#include "session/system_path.h"
#include "setup/ui/effect_window.h"
#include "setup/ui/setup_panel.h"
#include "setup/ui/setup_texts.h"
#include "sheet/day_sheet.h"
#include "sheet/sheet_texts.h"
#include "sheet/ui/lap_sheet_commands.h"
#include "sheet/ui/sheet_renderer.h"
#include "tools/ui/analysis_commands.h"

namespace korimet {

namespace {

namespace lt = librarytexts;

using Column = LibraryTableModel::Column;

// Names the question about deleting gives before it only counts the rest.
constexpr std::size_t kDeleteNamesShown = 5;

// The window's remembered state, beside the library folder's setting.
const QString kGeometryKey = QStringLiteral("Library/WindowGeometry");
// Holds the header layout as QHeaderView::saveState gives it: column order, widths and sort
// indicator.
const QString kColumnsKey = QStringLiteral("Library/Columns");
const QString kSplitKey = QStringLiteral("Library/Split");
// Holds only a car number. restoreSettings ignores a value that does not read as an int, and
// saveSettings removes the key while all cars are shown.
const QString kCarKey = QStringLiteral("Library/CarFilter");

// Short wrapper over uiText, so the many captions below stay readable.
QString u8(const char* text) { return uiText(text); }

}  // namespace

// Builds every control and connection, then restores the saved layout. No listing starts here, so
// the table stays empty until refresh() runs.
LibraryWindow::LibraryWindow(const Addition& addition)
    : QWidget(&addition.window, Qt::Window), addition_(addition), store_(addition.runs) {
    setObjectName("frmRunLibrary");
    setFixedText(this, lt::kWindowTitle, TextRole::WindowTitle);
    // Closing only hides the window, so its model, filters and pending job numbers live on for the
    // next showing. hideEvent saves the settings each time.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // This is only the first size; restoreSettings and keepOnScreen may replace it.
    resize(980, 640);

    auto* layout = new QVBoxLayout(this);  // owned by the window
    auto* top = new QHBoxLayout;           // owned by the layout
    layout->addLayout(top);
    folderLabel_ = new QLabel(this);
    folderLabel_->setObjectName("libraryFolderLabel");
    folderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(folderLabel_, 1);
    auto* openFolder = new QPushButton(this);
    setFixedText(openFolder, lt::kOpenFolderButton);
    openFolder->setObjectName("openFolderButton");
    top->addWidget(openFolder);
    auto* refreshButton = new QPushButton(this);
    setFixedText(refreshButton, lt::kRefreshButton);
    refreshButton->setObjectName("refreshButton");
    top->addWidget(refreshButton);
    // The rows shown, as shown, for a spreadsheet.
    auto* exportButton = new QPushButton(this);
    setFixedText(exportButton, exporttexts::kButton);
    exportButton->setObjectName(exporttexts::kButtonName);
    top->addWidget(exportButton);
    // RunExport does the spreadsheet export and reports back through its status signal, which ends
    // up in the status line.
    export_ = new RunExport(addition_, this);

    auto* bar = new QHBoxLayout;  // owned by the layout
    layout->addLayout(bar);
    auto* carCaption = new QLabel(this);
    setFixedText(carCaption, lt::kCarFilterCaption);
    bar->addWidget(carCaption);
    carFilter_ = new QComboBox(this);
    carFilter_->setObjectName("carFilter");
    // As wide as its longest item in the language shown now, not the one it was first shown in.
    carFilter_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Ties the caption to the box it names, for keyboard access and for screen readers.
    carCaption->setBuddy(carFilter_);
    bar->addWidget(carFilter_);
    auto* openButton = new QPushButton(this);
    setFixedText(openButton, lt::kOpenButton);
    openButton->setObjectName("openButton");
    auto* compareButton = new QPushButton(this);
    setFixedText(compareButton, lt::kCompareButton);
    compareButton->setObjectName("compareButton");
    auto* deleteButton = new QPushButton(this);
    setFixedText(deleteButton, lt::kDeleteButton);
    deleteButton->setObjectName("deleteButton");
    // The files of one run (a synchronising tool's conflict copy, an imported version): keep one
    // or merge their memos; never does a copy go by itself.
    versionsButton_ = new QPushButton(this);
    setFixedText(versionsButton_, lt::kVersionsButton);
    versionsButton_->setObjectName("versionsButton");
    // showRowStatus enables it only when the current run has more than one file.
    versionsButton_->setEnabled(false);
    auto* versionsMenu = new QMenu(versionsButton_);
    versionsMenu->setObjectName("versionsMenu");
    versionsButton_->setMenu(versionsMenu);
    // The menu is rebuilt each time it opens, so it lists the files of whatever run is current at
    // that moment.
    connect(versionsMenu, &QMenu::aboutToShow, this,
            [this, versionsMenu] { fillVersionsMenu(versionsMenu); });
    bar->addWidget(openButton);
    bar->addWidget(compareButton);
    bar->addWidget(deleteButton);
    bar->addWidget(versionsButton_);
    daySheetButton_ = new QPushButton(this);
    setFixedText(daySheetButton_, texts::kDaySheetCommand);
    daySheetButton_->setObjectName(texts::kDaySheetCommandName);
    // showRowStatus enables it only for a current run that is readable.
    daySheetButton_->setEnabled(false);
    bar->addWidget(daySheetButton_);
    bar->addStretch(1);
    progress_ = new QProgressBar(this);
    progress_->setObjectName("readProgress");
    // Shown only while a listing runs: listingStarted shows it and listingRead hides it.
    progress_->setVisible(false);
    bar->addWidget(progress_);
    countLabel_ = new QLabel(this);
    countLabel_->setObjectName("runCountLabel");
    bar->addWidget(countLabel_);

    // The setup notes: a filter by a note and the effect of a setting, on a row of their own so
    // the window stays as narrow as it was.
    auto* notesBar = new QHBoxLayout;  // owned by the layout
    layout->addLayout(notesBar);
    auto* noteCaption = new QLabel(this);
    setFixedText(noteCaption, lt::kNoteFilterCaption);
    notesBar->addWidget(noteCaption);
    noteFilter_ = new QLineEdit(this);
    noteFilter_->setObjectName("noteFilter");
    noteFilter_->setClearButtonEnabled(true);
    setFixedText(noteFilter_, lt::kNoteFilterPlaceholder, TextRole::Placeholder);
    noteCaption->setBuddy(noteFilter_);
    notesBar->addWidget(noteFilter_, 1);
    auto* effectButton = new QPushButton(this);
    setFixedText(effectButton, setuptexts::kEffectButton);
    effectButton->setObjectName("effectButton");
    notesBar->addWidget(effectButton);
    notesBar->addStretch(2);

    split_ = new QSplitter(Qt::Vertical, this);
    split_->setObjectName("librarySplit");
    layout->addWidget(split_, 1);
    model_ = new LibraryTableModel(this);
    proxy_ = new LibrarySortProxy(this);
    proxy_->setSourceModel(model_);
    // Sorting uses kSortRole rather than the shown text. The car filter matches kCarRole in the
    // car column against the anchored pattern that applyCarFilter sets.
    proxy_->setSortRole(LibraryTableModel::kSortRole);
    proxy_->setFilterRole(LibraryTableModel::kCarRole);
    proxy_->setFilterKeyColumn(Column::kCar);
    table_ = new QTableView(split_);
    table_->setObjectName("runTable");
    table_->setModel(proxy_);
    table_->setSortingEnabled(true);
    // Oldest download first, until restoreSettings brings back a saved sort.
    table_->sortByColumn(Column::kDownloaded, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Tab goes on to the buttons: a list of hundreds of runs is moved in with the arrows.
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    // One line a run: the date column is as wide as the longest date and time.
    table_->setWordWrap(false);
    // The sample date-time string is measured only for its width in the table's font; padding is
    // added for the cell.
    table_->horizontalHeader()->resizeSection(
        Column::kDownloaded,
        table_->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-10T14:35:07")) + 24);
    // Also runs on the default header, so a new window gets the added columns beside their
    // neighbours.
    placeAddedColumns();

    auto* lower = new QWidget(split_);
    auto* lowerLayout = new QHBoxLayout(lower);  // owned by `lower`
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    trend_ = new TrendChart(lower);
    lowerLayout->addWidget(trend_, 3);

    // The memo and the setup notes of the selected run share one place, a tab each.
    auto* aboutRun = new QTabWidget(lower);
    aboutRun->setObjectName("runNotesTabs");
    setFixedText(aboutRun, lt::kRunNotesName, TextRole::AccessibleName);
    memo_ = new LibraryMemoBox(addition_, aboutRun);
    aboutRun->addTab(memo_, u8(lt::kMemoTab));
    setup_ = new SetupPanel(addition_, aboutRun);
    aboutRun->addTab(setup_, u8(lt::kSetupTab));
    lowerLayout->addWidget(aboutRun, 1);

    split_->setStretchFactor(0, 3);
    split_->setStretchFactor(1, 2);
    // Starting pixel heights for the table and the lower part. A saved split state replaces them.
    split_->setSizes({360, 240});

    statusLine_ = new QLabel(this);
    statusLine_->setObjectName("libraryStatusLine");
    statusLine_->setWordWrap(true);
    statusLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(statusLine_);
    nameForReaders();

    // Under the guard every command of the window runs under, named by its button.
    auto guarded = [this](QPushButton* button, void (LibraryWindow::*command)()) {
        return [this, button, command] {
            runGuarded(addition_.dialogs, commandName(button->text()), [&] { (this->*command)(); });
        };
    };
    connect(table_, &QAbstractItemView::activated, this,
            guarded(openButton, &LibraryWindow::openSelection));
    connect(openButton, &QPushButton::clicked, this,
            guarded(openButton, &LibraryWindow::openSelection));
    connect(compareButton, &QPushButton::clicked, this,
            guarded(compareButton, &LibraryWindow::openSelection));
    connect(deleteButton, &QPushButton::clicked, this,
            guarded(deleteButton, &LibraryWindow::deleteSelection));
    connect(daySheetButton_, &QPushButton::clicked, this,
            guarded(daySheetButton_, &LibraryWindow::saveDaySheet));
    connect(effectButton, &QPushButton::clicked, this,
            guarded(effectButton, &LibraryWindow::showEffect));
    connect(&store_, &RunStore::outputWritten, this, [this](const StoreOutputWritten& result) {
        // Only the day sheet write this window started is handled. Clearing daySheetJob_ lets
        // saveDaySheet start another.
        if (result.job != daySheetJob_) return;
        daySheetJob_ = 0;
        const QString path = pathFromSystem(result.path);
        // The write result is judged together with the painted flag kept when the sheet was drawn.
        // The bytes themselves are not needed again.
        const SheetWriteResult w = sheetWriteResultOf(SheetBytes{{}, daySheetDrawn_}, result.write);
        if (!w) {
            const QString reason =
                w.notAFile ? u8(texts::kNotAnOutput)
                           : QString::fromStdString(systemReason(w.systemError, uiWording()));
            addition_.dialogs.message(u8(texts::kPdfWriteFailed).arg(path, reason), {},
                                      MessageIcon::None);
            return;
        }
        // Only the folder of a sheet that was actually written is remembered.
        rememberSheetFolder(path);
        showStatus(
            [path] { return u8(texts::kDaySheetSaved).arg(QDir::toNativeSeparators(path)); });
    });
    connect(memo_, &LibraryMemoBox::saved, this, [this](const QString& relative) {
        showStatus([relative] { return u8(lt::kMemoSaved).arg(relative); });
    });
    connect(exportButton, &QPushButton::clicked, this,
            guarded(exportButton, &LibraryWindow::exportShown));
    connect(export_, &RunExport::status, this,
            [this](const QString& text) { showStatus([text] { return text; }); });
    // eventFilter turns the Delete key on the table into the guarded delete command.
    table_->installEventFilter(this);  // Delete key
    connect(refreshButton, &QPushButton::clicked, this, &LibraryWindow::refresh);
    auto* refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), this);  // owned by the window
    // F5 and Escape work anywhere inside this window, but not in other windows.
    refreshKey->setContext(Qt::WindowShortcut);
    connect(refreshKey, &QShortcut::activated, this, &LibraryWindow::refresh);
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);  // owned by the window
    closeKey->setContext(Qt::WindowShortcut);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
    connect(openFolder, &QPushButton::clicked, this, [this] {
        // The folder is created first, so there is something to open even before any run was saved
        // in it.
        QDir().mkpath(folder_);
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder_))) {
            addition_.dialogs.message(u8(lt::kFolderOpenFailed).arg(folder_), {},
                                      MessageIcon::Critical);
        }
    });
    connect(carFilter_, &QComboBox::currentIndexChanged, this, [this] {
        // wantedCar_ records the racer's choice. fillCarFilter refills the box with signals
        // blocked, so only a choice made in the box itself changes it.
        wantedCar_ = carFilter_->currentData();
        applyCarFilter();
        drawTrend();
    });
    connect(noteFilter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The note filter is applied on each keystroke, and the count follows it.
        proxy_->setNoteFilter(text);
        showCount();
    });
    // Car names are set now, and again whenever the store reports new ones.
    model_->setCarNames(store_.carNames());
    connect(&store_, &RunStore::carNamesChanged, this,
            [this] { model_->setCarNames(store_.carNames()); });
    // Only a change of the current row updates the panels; adding rows to the selection does not.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &LibraryWindow::currentChanged);
    connect(&store_, &RunStore::listingStarted, this, [this] {
        // A 0..0 range makes the bar a busy indicator until the first progress report gives a
        // total.
        progress_->setRange(0, 0);
        progress_->setVisible(true);
    });
    connect(&store_, &RunStore::listingProgress, this, [this](int done, int total) {
        progress_->setRange(0, total);
        progress_->setValue(done);
    });
    connect(&store_, &RunStore::listed, this, &LibraryWindow::listingRead);
    connect(&store_, &RunStore::runsChanged, this, &LibraryWindow::runsChanged);
    connect(&store_, &RunStore::trashed, this, &LibraryWindow::runsTrashed);
    // A merge ends like a trash job. merged.trashed lists what was removed, and trashJob_ takes
    // the merge's number so runsTrashed accepts the result and restores the selection at
    // rowAfterTrash_.
    connect(&store_, &RunStore::versionsMerged, this, [this](const StoreVersionsMerged& merged) {
        if (merged.job != mergeJob_) return;
        mergeJob_ = 0;
        if (!merged.ok) {
            addition_.dialogs.message(u8(lt::kMergeFailed).arg(libraryMessage(merged.error)), {},
                                      MessageIcon::Critical);
            return;
        }
        StoreTrashed trashed = merged.trashed;
        trashed.job = trashJob_ = merged.job;
        runsTrashed(trashed);
    });
    // When the store answers again, currentChanged redraws the panels, and the row's own status
    // replaces the not-answering note.
    connect(&store_, &RunStore::stalledChanged, this, [this](bool stalled) {
        if (stalled) {
            showStatus([] { return u8(lt::kLibraryNotAnswering); });
        } else {
            currentChanged();
        }
    });
    showTexts();
    // Runs after the table exists, because it restores the header onto it. It only records the car
    // choice, which takes effect when the first listing fills the filter.
    restoreSettings();
}

// The window's own words that are not fixed captions of one control.
void LibraryWindow::showTexts() { progress_->setFormat(u8(lt::kReading)); }

// Rebuilds the texts this file composes. The status line is rebuilt by calling the stored function
// again, not by reusing old text.
void LibraryWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        showTexts();
        model_->retranslate();
        // Before the first refresh there is no folder to show.
        if (!folder_.isEmpty()) showFolder();
        // The all-cars item is the one with no data; car numbers need no translation.
        const int all = carFilter_->findData(QVariant());
        if (all >= 0) carFilter_->setItemText(all, u8(lt::kAllCars));
        showCount();
        // Tab 0 is the memo and tab 1 the setup, in the order the constructor added them.
        if (auto* tabs = findChild<QTabWidget*>("runNotesTabs")) {
            tabs->setTabText(0, u8(lt::kMemoTab));
            tabs->setTabText(1, u8(lt::kSetupTab));
        }
        // A listing error stays in place of the count, so it is redrawn in the new language as
        // well.
        if (listingError_) showValueText(*countLabel_, libraryMessage(*listingError_));
        if (statusText_) showValueText(*statusLine_, statusText_());
    }
    QWidget::changeEvent(event);
}

void LibraryWindow::showFolder() {
    showValueText(*folderLabel_, u8(lt::kFolderCaption) + QDir::toNativeSeparators(folder_));
}

LibraryWindow::~LibraryWindow() = default;

bool LibraryWindow::reading() const { return store_.listing(); }

// True while a listing, a memo or setup operation, or any of this window's own store jobs is
// pending.
bool LibraryWindow::busy() const {
    return reading() || memo_->busy() || setup_->busy() || trashJob_ != 0 || mergeJob_ != 0 ||
           daySheetJob_ != 0;
}

// Reads the folder setting anew on each call, so a changed folder is picked up. The panels get the
// folder before the store opens it, and the listing result comes later through listed.
void LibraryWindow::refresh() {
    folder_ = libraryFolder();
    memo_->setFolder(folder_);
    setup_->setFolder(folder_);
    showFolder();
    // The suspect limits are read from the settings again at every refresh.
    store_.open(systemPath(folder_), readSuspectLimits(QSettings()));
}

void LibraryWindow::listingRead() {
    progress_->setVisible(false);
    // A folder that cannot be read never looks like one without runs: the store says why.
    listingError_ = store_.listingError();
    // The run the racer had chosen stays chosen when it is listed again.
    const QModelIndex was = table_->currentIndex();
    // The current run is remembered by its path, because the model's rows are replaced and their
    // numbers may change.
    const std::string chosen =
        was.isValid()
            ? model_->entries()[static_cast<std::size_t>(proxy_->mapToSource(was).row())].path
            : std::string();
    model_->setEntries(store_.entries());
    // The next currentChanged passes this flag to the memo box and then clears it.
    listedAgain_ = true;  // the memo box reads its run again
    const auto& entries = model_->entries();
    // Stops at the first match. With no earlier current row, chosen is empty and no row is made
    // current.
    for (std::size_t i = 0; i < entries.size() && !chosen.empty(); ++i) {
        if (entries[i].path != chosen) continue;
        const QModelIndex at = proxy_->mapFromSource(model_->index(static_cast<int>(i), 0));
        // If the run is now hidden by a filter, mapFromSource gives an invalid index and no row
        // becomes current.
        if (at.isValid())
            table_->selectionModel()->setCurrentIndex(
                at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        break;
    }
    tableChanged();
    // Set after tableChanged, because its showCount would otherwise write the count over the
    // error.
    if (listingError_) showValueText(*countLabel_, libraryMessage(*listingError_));
}

// Another Korimet, korimet-cli, a synchronising tool or this program's own jobs changed runs:
// their rows follow, the selection and the racer's place stay.
void LibraryWindow::runsChanged(const StoreChanges& changes) {
    // Changes reported for a folder other than this window's are ignored.
    if (store_.folder() != systemPath(folder_)) return;
    const QModelIndex was = table_->currentIndex();
    const std::string current =
        was.isValid()
            ? model_->entries()[static_cast<std::size_t>(proxy_->mapToSource(was).row())].path
            : std::string();
    model_->applyChanges(changes);
    // True when the current run's own entry is among the changed ones, so the memo must read it
    // again even though it stays current.
    const bool currentChanged =
        std::any_of(changes.changed.begin(), changes.changed.end(),
                    [&](const LibraryEntry& e) { return e.path == current; });
    // The car list is rebuilt because a change may add or remove a car. The choice in wantedCar_
    // returns whenever that car is listed.
    fillCarFilter();
    applyCarFilter();
    const QModelIndex now = table_->currentIndex();
    const int entry = now.isValid() ? proxy_->mapToSource(now).row() : -1;
    const LibraryEntry* e =
        entry >= 0 ? &model_->entries()[static_cast<std::size_t>(entry)] : nullptr;
    // The memo box is reloaded only when the current run differs or was itself changed; otherwise
    // it is left as it is.
    if (!e || e->path != current || currentChanged) memo_->showRun(e, currentChanged);
    setup_->showRun(e);
    showRowStatus(e);
    drawTrend();
}

std::string LibraryWindow::relativePath(const QString& path) const {
    // The result is relative to the library folder and in the store's system form. For example,
    // folder C:/runs and file C:/runs/day1/a.run give day1/a.run.
    return systemPath(QDir(folder_).relativeFilePath(path));
}

QString LibraryWindow::fullPath(const LibraryEntry& entry) const {
    // Entries hold paths relative to the folder. This joins them with a slash in system form, then
    // converts back for Qt.
    return pathFromSystem(systemPath(folder_) + "/" + entry.path);
}

void LibraryWindow::tableChanged() {
    fillCarFilter();
    applyCarFilter();
    currentChanged();
}

// Lists each car id once, in ascending order, after an all-cars item that has no data. For
// example, entries with cars 7, 3 and 7 and one with no car give All, 3, 7.
void LibraryWindow::fillCarFilter() {
    const QVariant chosen = wantedCar_;
    std::vector<int> cars;
    for (const LibraryEntry& e : model_->entries()) {
        if (e.carId && std::find(cars.begin(), cars.end(), *e.carId) == cars.end())
            cars.push_back(*e.carId);
    }
    std::sort(cars.begin(), cars.end());
    // Blocked so that clearing and refilling never reach the handler that would overwrite
    // wantedCar_.
    const QSignalBlocker quiet(carFilter_);
    carFilter_->clear();
    carFilter_->addItem(u8(lt::kAllCars), QVariant());
    for (int car : cars) carFilter_->addItem(QString::number(car), car);
    const int again = carFilter_->findData(chosen);
    // A wanted car that is no longer present falls back to all cars. wantedCar_ still keeps it, so
    // the choice returns once that car is listed again.
    carFilter_->setCurrentIndex(chosen.isValid() && again >= 0 ? again : 0);
}

void LibraryWindow::applyCarFilter() {
    const QVariant car = carFilter_->currentData();
    // Anchored so that car 3 matches neither 13 nor 31. An empty pattern lets every row through.
    proxy_->setFilterRegularExpression(car.isValid() ? QStringLiteral("^%1$").arg(car.toInt())
                                                     : QString());
    showCount();
}

void LibraryWindow::showCount() {
    const QVariant car = carFilter_->currentData();
    const auto all = static_cast<qlonglong>(model_->entries().size());
    const int shown = proxy_->rowCount();
    // The count reads as filtered when a car is chosen or the note filter has non-blank text. For
    // example, 12 shown out of 40 gives the shown count first and the total second.
    const bool filtered = car.isValid() || !noteFilter_->text().trimmed().isEmpty();
    showValueText(*countLabel_, filtered ? u8(lt::kFilteredRunCount).arg(shown).arg(all)
                                         : u8(lt::kRunCount).arg(all));
}

// Names a screen reader says for the parts that show no caption of their own; the lines
// whose text changes are read as values, so a running reader hears each change.
void LibraryWindow::nameForReaders() {
    announceAsWindow(*this);
    const struct {
        QWidget* part;
        const char* name;
    } parts[] = {
        {table_, lt::kRunTableAccessibleName},     {progress_, lt::kProgressAccessibleName},
        {folderLabel_, lt::kFolderAccessibleName}, {countLabel_, lt::kCountAccessibleName},
        {statusLine_, lt::kStatusAccessibleName},
    };
    for (const auto& p : parts) {
        // Labels whose text changes are marked to be read as values, before each part gets its
        // name.
        if (auto* line = qobject_cast<QLabel*>(p.part)) readAsValue(*line);
        setFixedText(p.part, p.name, TextRole::AccessibleName);
    }
}

std::vector<int> LibraryWindow::selectedEntries() const {
    // selectedRows gives one index per whole selected row; the column only fixes which index is
    // returned.
    QModelIndexList rows = table_->selectionModel()->selectedRows(Column::kDownloaded);
    // Sorted by proxy row, so the result follows the table as shown, and the first entry is the
    // topmost selected row.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<int> result;
    for (const QModelIndex& index : rows) result.push_back(proxy_->mapToSource(index).row());
    return result;
}

// Exports exactly the rows the proxy shows, in their current sort order, as copies of their
// entries.
void LibraryWindow::exportShown() {
    std::vector<LibraryEntry> rows;
    const auto& entries = model_->entries();
    for (int row = 0; row < proxy_->rowCount(); ++row) {
        const int source = proxy_->mapToSource(proxy_->index(row, 0)).row();
        // Rows that map outside the model's entries are skipped.
        if (source >= 0 && static_cast<std::size_t>(source) < entries.size())
            rows.push_back(entries[static_cast<std::size_t>(source)]);
    }
    export_->start(std::move(rows));
}

void LibraryWindow::openSelection() {
    const std::vector<int> chosen = selectedEntries();
    if (chosen.empty()) return;
    const auto& entries = model_->entries();
    const auto& first = entries[static_cast<std::size_t>(chosen[0])];
    // When two or more rows are selected, the second from the top is compared with the first; any
    // further rows are ignored.
    const QString comparedPath =
        chosen.size() >= 2 ? fullPath(entries[static_cast<std::size_t>(chosen[1])]) : QString();
    // When the run fails to open, nothing is compared and the main window is not raised.
    if (!addition_.files.openRunFile(fullPath(first), RunOrigin::Library)) return;
    if (!comparedPath.isEmpty()) addition_.analysis.compareWithFile(comparedPath);
    // The run is what the racer wants to see now, not the list in front of it.
    addition_.window.raise();
    addition_.window.activateWindow();
}

void LibraryWindow::deleteSelection() {
    const std::vector<int> chosen = selectedEntries();
    if (chosen.empty()) return;
    const auto& entries = model_->entries();
    // A few names say which runs; the count says how many, and the box stays small enough
    // for its buttons to be on the screen.
    QStringList names;
    for (std::size_t n = 0; n < chosen.size() && n < kDeleteNamesShown; ++n)
        names << QString::fromStdString(entries[static_cast<std::size_t>(chosen[n])].path);
    // For example, 8 runs show five names and then a line for the other 3.
    if (chosen.size() > kDeleteNamesShown)
        names << u8(lt::kDeleteMore).arg(chosen.size() - kDeleteNamesShown);
    const QModelIndex firstChosen = table_->selectionModel()->selectedRows().value(0);
    // The lowest proxy row in the selection is where the list resumes once the trashed rows are
    // gone.
    int nextRow = firstChosen.isValid() ? firstChosen.row() : 0;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        nextRow = std::min(nextRow, index.row());
    if (!addition_.dialogs.ask(
            u8(lt::kDeleteQuestion).arg(QString::number(chosen.size()), names.join('\n')),
            u8(lt::kDeleteTitle))) {
        return;
    }
    // A row is a run: every file that holds it goes with it.
    std::vector<std::string> paths;
    for (int i : chosen) {
        const LibraryEntry& e = entries[static_cast<std::size_t>(i)];
        paths.push_back(e.path);
        // Every version file of the run is trashed with its main file, so no copy is left behind.
        paths.insert(paths.end(), e.versions.begin(), e.versions.end());
    }
    rowAfterTrash_ = nextRow;
    // The store's trashed signal, carrying this number, finishes the work in runsTrashed.
    trashJob_ = store_.trash(paths);
}

// The rows have gone with the store's change; the racer goes on in the list at the run that
// took the first deleted one's place.
void LibraryWindow::runsTrashed(const StoreTrashed& result) {
    if (result.job != trashJob_) return;
    trashJob_ = 0;
    const std::string folder = systemPath(folder_);
    // Failed paths are relative, so they are joined to the folder before being shown.
    for (const std::string& path : result.failed) {
        addition_.dialogs.message(
            u8(lt::kDeleteFailed)
                .arg(QDir::toNativeSeparators(shownPath(pathFromSystem(folder + "/" + path)))),
            {}, MessageIcon::Critical);
    }
    // Paths of leftover correction files are used as they are, without joining them to the folder.
    for (const std::string& corrections : result.correctionsLeft) {
        addition_.dialogs.message(
            u8(lt::kDeleteCorrectionsFailed)
                .arg(QDir::toNativeSeparators(shownPath(pathFromSystem(corrections)))),
            {}, MessageIcon::Critical);
    }
    if (proxy_->rowCount() > 0) {
        // Clamped to the last shown row. For example, deleting the last two of ten rows, starting
        // at row 8, leaves eight rows, and row 7 becomes current.
        const QModelIndex at = proxy_->index(std::min(rowAfterTrash_, proxy_->rowCount() - 1), 0);
        table_->selectionModel()->setCurrentIndex(
            at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Focus goes back to the table so the racer can go on with the keyboard.
    table_->setFocus();
}

const LibraryEntry* LibraryWindow::currentEntry() const {
    const QModelIndex current = table_->currentIndex();
    const int entry = current.isValid() ? proxy_->mapToSource(current).row() : -1;
    // Returns null when no row is current; the pointer refers into the model's entries.
    return entry >= 0 ? &model_->entries()[static_cast<std::size_t>(entry)] : nullptr;
}

// Offers one keep action per file of the current run, main path first, then the merge. A run with
// only one file gets an empty menu.
void LibraryWindow::fillVersionsMenu(QMenu* menu) {
    menu->clear();
    const LibraryEntry* e = currentEntry();
    if (!e || e->versions.empty()) return;
    std::vector<std::string> files{e->path};
    files.insert(files.end(), e->versions.begin(), e->versions.end());
    for (const std::string& file : files) {
        QAction* keep = menu->addAction(u8(lt::kKeepVersion).arg(QString::fromStdString(file)));
        // The file name is captured by value, because the list it came from ends with this call.
        connect(keep, &QAction::triggered, this, [this, file] { keepVersion(file); });
    }
    menu->addSeparator();
    QAction* merge = menu->addAction(u8(lt::kMergeMemos));
    merge->setObjectName("mergeMemos");
    connect(merge, &QAction::triggered, this, &LibraryWindow::mergeVersions);
}

void LibraryWindow::keepVersion(const std::string& kept) {
    const LibraryEntry* e = currentEntry();
    // Refused while a trash job is already pending.
    if (!e || e->versions.empty() || trashJob_ != 0) return;
    std::vector<std::string> others;
    if (e->path != kept) others.push_back(e->path);
    for (const std::string& v : e->versions)
        if (v != kept) others.push_back(v);
    // If kept matches none of the run's files, nothing was left out. For example, a run with two
    // versions gives three others, and nothing is trashed.
    if (others.size() == e->versions.size() + 1) return;  // not one of this run's files
    if (!addition_.dialogs.ask(
            u8(lt::kKeepVersionQuestion).arg(QString::fromStdString(kept)).arg(others.size()),
            u8(lt::kVersionsTitle)))
        return;
    // runsTrashed returns to this row once the other files are gone.
    rowAfterTrash_ = table_->currentIndex().row();
    trashJob_ = store_.trash(others);
}

void LibraryWindow::mergeVersions() {
    const LibraryEntry* e = currentEntry();
    // Refused while a merge is already pending.
    if (!e || e->versions.empty() || mergeJob_ != 0) return;
    if (!addition_.dialogs.ask(
            u8(lt::kMergeMemosQuestion).arg(e->files()).arg(QString::fromStdString(e->path)),
            u8(lt::kVersionsTitle)))
        return;
    // The merge finishes through runsTrashed, which uses this row.
    rowAfterTrash_ = table_->currentIndex().row();
    mergeJob_ = store_.mergeVersions(e->path, e->versions);
}

void LibraryWindow::showEffect() {
    // Made on first use and reused afterwards; later calls only point it at a new note and car.
    if (!effect_) effect_ = new EffectWindow(addition_);  // owned by addition_.window
    const LibraryEntry* e = currentEntry();
    const int car = trendCar();
    // Passes the key of the current run's first setup note, or an empty key, and the trend's car,
    // where a negative value means no car.
    effect_->showFor(e && !e->setup.notes.empty() ? e->setup.notes.front().key : std::string(),
                     car >= 0 ? std::optional<int>(car) : std::nullopt);
    effect_->show();
    effect_->raise();
    effect_->activateWindow();
}

void LibraryWindow::saveDaySheet() {
    const LibraryEntry* e = currentEntry();
    if (!e || !e->readable() || daySheetJob_ != 0) return;
    // The sheet covers the day on which the current run was downloaded.
    const SheetDay day = dayOf(e->downloaded);
    const QVariant filtered = carFilter_->currentData();
    // With a car filter, only that car's runs are used. The file name names a car only when
    // exactly one sheet results.
    const std::optional<int> car =
        filtered.isValid() ? std::optional<int>(filtered.toInt()) : std::nullopt;
    const std::vector<DaySheet> sheets = buildDaySheets(model_->entries(), day, car, uiWording());
    if (sheets.empty()) return;  // the row is the day's: only a car filter changed under it
    const QString suggested =
        QDir(sheetFolder())
            .filePath(QString::fromStdString(suggestedDaySheetFileName(
                day, sheets.size() == 1 ? std::optional<int>(sheets.front().car) : std::nullopt,
                ".pdf")));
    QString path = addition_.dialogs.askSavePathFrom(u8(texts::kSaveDaySheetTitle),
                                                     u8(texts::kSavePdfFilter), suggested);
    if (path.isEmpty()) return;
    // A name typed without a suffix gets .pdf; a name with any other suffix is kept as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    // Drawn here, where the chart's widget lives; written on the store's thread, so that a slow
    // or hung disk never holds the window.
    const SheetBytes drawn = daySheetPdfBytes(sheets, defaultPaper());
    // The painted flag is kept for the output handler, which judges the write with it.
    daySheetDrawn_ = drawn.painted;
    // When drawing gave nothing usable, empty bytes are passed. The result handler then judges the
    // write together with the kept painted flag.
    daySheetJob_ = store_.writeOutput(
        systemPath(path),
        drawn ? std::string(drawn.bytes.constData(), static_cast<std::size_t>(drawn.bytes.size()))
              : std::string());
}

void LibraryWindow::drawTrend() {
    const QVariant filtered = carFilter_->currentData();
    const QModelIndex current = table_->currentIndex();
    // The chart gets all entries rather than only the shown ones, along with the car filter and
    // the current model row (-1 for none).
    trend_->showRuns(model_->entries(),
                     filtered.isValid() ? std::optional<int>(filtered.toInt()) : std::nullopt,
                     current.isValid() ? proxy_->mapToSource(current).row() : -1);
}

int LibraryWindow::trendCar() const { return trend_->car(); }

void LibraryWindow::currentChanged() {
    const QModelIndex current = table_->currentIndex();
    const int entry = current.isValid() ? proxy_->mapToSource(current).row() : -1;
    const LibraryEntry* e =
        entry >= 0 ? &model_->entries()[static_cast<std::size_t>(entry)] : nullptr;
    showRowStatus(e);
    // std::exchange passes the flag and clears it, so only the first row change after a listing
    // makes the memo read its run again.
    memo_->showRun(e, std::exchange(listedAgain_, false));
    setup_->showRun(e);
    drawTrend();
}

// A file that could not be read, or a correction file that could not be used, is said where
// the racer looks at the run.
void LibraryWindow::showRowStatus(const LibraryEntry* e) {
    versionsButton_->setEnabled(e && !e->versions.empty());
    daySheetButton_->setEnabled(e && e->readable());
    // The order sets priority: a stalled store outranks an unreadable file, which outranks
    // correction notes, which outrank a guessed date.
    if (store_.stalled()) {
        showStatus([] { return u8(lt::kLibraryNotAnswering); });
    } else if (e && !e->readable()) {
        // The row is captured by copy, so the text can still be rebuilt after the model's entries
        // change.
        showStatus([row = *e] { return u8(lt::kUnreadable) + unreadableReason(row); });
    } else if (e && (e->correctionError || e->correctionConflicts > 0)) {
        showStatus([row = *e] { return correctionNote(row); });
    } else if (e && e->readable() && e->dateGuessed()) {
        showStatus([] { return u8(lt::kGuessedDateTip); });
    } else {
        showStatus({});
    }
}

void LibraryWindow::closeEvent(QCloseEvent* event) {
    // The memo box is told first, while the window and its children still exist.
    memo_->closing();
    QWidget::closeEvent(event);
}

// Keeps a function rather than a string, so changeEvent can rebuild the status in a new language.
// An empty function clears the line.
void LibraryWindow::showStatus(std::function<QString()> text) {
    statusText_ = std::move(text);
    showValueText(*statusLine_, statusText_ ? statusText_() : QString());
}

void LibraryWindow::saveMemo() { memo_->save(); }

// A column the memo's stretch has left after it (a layout remembered before the column was
// there, or a new window) goes beside the numbers it belongs with.
void LibraryWindow::placeAddedColumns() {
    QHeaderView* header = table_->horizontalHeader();
    for (const auto& added : LibraryTableModel::kAddedColumns) {
        const int at = header->visualIndex(added.column);
        // A column that already sits left of the memo column is taken as placed.
        if (at < header->visualIndex(Column::kMemo)) continue;
        const int before = header->visualIndex(added.before);
        // The target index counts after removal. For example, at 9 with before at 4 moves to 4; at
        // 2 with before at 6 moves to 5, which is just left of before.
        header->moveSection(at, before < at ? before : before - 1);
    }
}

void LibraryWindow::restoreSettings() {
    const QSettings settings;
    restoreGeometry(settings.value(kGeometryKey).toByteArray());
    const QByteArray columns = settings.value(kColumnsKey).toByteArray();
    // restoreState refuses data it cannot read, and then the default header stays.
    if (!columns.isEmpty() && table_->horizontalHeader()->restoreState(columns)) {
        placeAddedColumns();
        // The header's sort indicator is what the proxy sorts by.
        table_->sortByColumn(table_->horizontalHeader()->sortIndicatorSection(),
                             table_->horizontalHeader()->sortIndicatorOrder());
    }
    const QByteArray split = settings.value(kSplitKey).toByteArray();
    if (!split.isEmpty()) split_->restoreState(split);
    const QVariant car = settings.value(kCarKey);
    bool isNumber = false;
    const int carId = car.toInt(&isNumber);
    // Only recorded here; fillCarFilter selects it once a listing contains that car.
    if (car.isValid() && isNumber) wantedCar_ = carId;
}

void LibraryWindow::saveSettings() const {
    QSettings settings;
    settings.setValue(kGeometryKey, saveGeometry());
    settings.setValue(kColumnsKey, table_->horizontalHeader()->saveState());
    settings.setValue(kSplitKey, split_->saveState());
    // Choosing all cars removes the key, so the next start also shows all cars.
    if (wantedCar_.isValid()) {
        settings.setValue(kCarKey, wantedCar_.toInt());
    } else {
        settings.remove(kCarKey);
    }
}

// A window remembered on a larger screen, or first opened on a small one, is moved and
// shrunk until all of it, the chart's axis included, is on the available screen.
void LibraryWindow::keepOnScreen() {
    const QScreen* at = screen();
    if (!at) return;
    const QRect available = at->availableGeometry();
    const QRect outer = frameGeometry();
    // The frame is the gap between the outer frame and the client geometry on each side.
    const QMargins frame(geometry().left() - outer.left(), geometry().top() - outer.top(),
                         outer.right() - geometry().right(), outer.bottom() - geometry().bottom());
    const QSize room = available.size().shrunkBy(frame);
    QRect inner = geometry();
    // Shrunk to the room, but not below the minimum size hint, which is itself capped by the room.
    // For example, room 1200x700 and a remembered 1600x900 give 1200x700.
    inner.setSize(inner.size().boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room)));
    const QRect limits = available.marginsRemoved(frame);
    // Clamped between the usable left edge and the last position that keeps the full width inside.
    // std::max keeps clamp's bounds in order when the window is as wide as the room.
    inner.moveLeft(std::clamp(inner.left(), limits.left(),
                              std::max(limits.left(), limits.right() - inner.width() + 1)));
    inner.moveTop(std::clamp(inner.top(), limits.top(),
                             std::max(limits.top(), limits.bottom() - inner.height() + 1)));
    // Geometry is set only when something changed.
    if (inner != geometry()) setGeometry(inner);
}

void LibraryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Checked after the base show handling, on every showing.
    keepOnScreen();
}

void LibraryWindow::hideEvent(QHideEvent* event) {
    // Close hides the window, so this saves the settings on close as well.
    saveSettings();
    QWidget::hideEvent(event);
}

bool LibraryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        runGuarded(addition_.dialogs, commandName(u8(lt::kDeleteButton)),
                   [this] { deleteSelection(); });
        // Consumed, so the view does not handle the Delete key a second time.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace korimet
