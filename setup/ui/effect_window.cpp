/*
 * Builds the effect window: a key chooser and a car chooser above a table that sets each value of
 * one setup note against lap times, with an explaining text and a status line below. Any change of
 * either chooser, any listing or change of the run store's runs or car names, and a language
 * change refill the choices and redo the table, so it follows the store's entries as they are now
 * listed. fillChoices rebuilds both boxes under signal blockers and keeps the former choice where
 * it is still offered. recompute then reads the boxes and turns the store's entries into rows
 * through effectRunsOf, compareValues and effectTableRows.
 */
#include "setup/ui/effect_window.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "common/ui/ui_text.h"
#include "library/setup_effect.h"
#include "library/store/run_store.h"
#include "setup/car_names.h"
#include "setup/effect/effect_format.h"
#include "setup/ui/setup_texts.h"

namespace korimet {

namespace {

namespace st = setuptexts;

QString u8(const char* text) { return uiText(text); }
QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The window's Qt parent is addition.window and it carries Qt::Window, so it opens as a window of
// its own and is deleted with that parent.
EffectWindow::EffectWindow(const Addition& addition)
    : QWidget(&addition.window, Qt::Window), addition_(addition) {
    setObjectName("effectWindow");
    setFixedText(this, st::kEffectTitle, TextRole::WindowTitle);
    auto* layout = new QVBoxLayout(this);  // owned by the window
    auto* bar = new QHBoxLayout;           // owned by the layout
    layout->addLayout(bar);
    auto* keyCaption = new QLabel(this);
    setFixedText(keyCaption, st::kEffectKeyCaption);
    key_ = new QComboBox(this);
    key_->setObjectName("effectKey");
    key_->setMinimumContentsLength(12);
    keyCaption->setBuddy(key_);
    auto* carCaption = new QLabel(this);
    setFixedText(carCaption, st::kEffectCarCaption);
    car_ = new QComboBox(this);
    car_->setObjectName("effectCar");
    carCaption->setBuddy(car_);
    bar->addWidget(keyCaption);
    bar->addWidget(key_, 1);
    bar->addWidget(carCaption);
    bar->addWidget(car_);

    table_ = new QTableWidget(0, 0, this);
    table_->setObjectName("effectTable");
    setFixedText(table_, st::kEffectTitle, TextRole::AccessibleName);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setTabKeyNavigation(false);
    layout->addWidget(table_, 1);
    explained_ = new QLabel(this);
    explained_->setObjectName("effectExplained");
    explained_->setWordWrap(true);
    layout->addWidget(explained_);
    status_ = new QLabel(this);
    status_->setObjectName("effectStatus");
    status_->setWordWrap(true);
    layout->addWidget(status_);
    resize(720, 360);

    // fillChoices and showFor block these signals while they rebuild, so that one rebuild leads to
    // one recompute and not one for each item added.
    connect(key_, &QComboBox::currentIndexChanged, this, &EffectWindow::recompute);
    connect(car_, &QComboBox::currentIndexChanged, this, &EffectWindow::recompute);
    // The keys offered depend on the car chosen and on the runs, so the choices are refilled
    // before the table is redone; recompute on its own would read stale boxes.
    const auto follow = [this] {
        fillChoices();
        recompute();
    };
    connect(&addition_.runs, &RunStore::listed, this, follow);
    connect(&addition_.runs, &RunStore::runsChanged, this, follow);
    connect(&addition_.runs, &RunStore::carNamesChanged, this, follow);
    fillChoices();
    recompute();
}

void EffectWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        fillChoices();
        recompute();
    }
    QWidget::changeEvent(event);
}

// The car is set before fillChoices, which keeps the current car and builds the key list from it,
// so the keys offered are the chosen car's. A car the box does not offer, or a key the box does
// not offer, leaves that choice as it was. The blockers end with the inner scope, so recompute
// runs once at the end.
void EffectWindow::showFor(const std::string& key, std::optional<int> car) {
    {
        const QSignalBlocker keys(key_);
        const QSignalBlocker cars(car_);
        // A car such as 7 looks for the item whose data is 7; none looks for an invalid QVariant,
        // which is the data of the all-cars item.
        const int at = car_->findData(car ? QVariant(*car) : QVariant());
        if (at >= 0) car_->setCurrentIndex(at);
        fillChoices();
        if (!key.empty()) {
            const int k = key_->findData(fromUtf8(key));
            if (k >= 0) key_->setCurrentIndex(k);
        }
    }
    recompute();
}

// The cars of the library, and the keys of the car chosen, keeping what was chosen.
void EffectWindow::fillChoices() {
    // Without the blockers, clear and addItem would fire currentIndexChanged and recompute with
    // half-built boxes.
    const QSignalBlocker keys(key_);
    const QSignalBlocker cars(car_);
    const RunStore& store = addition_.runs;
    const QVariant car = car_->currentData();
    // A std::set gives each car once and in ascending order, so entries with cars 3, 12 and 3 give
    // the items "all cars", 3 and 12.
    std::set<int> listed;
    for (const LibraryEntry& e : store.entries()) {
        if (e.carId) listed.insert(*e.carId);
    }
    car_->clear();
    car_->addItem(u8(st::kEffectAllCars), QVariant());
    for (int c : listed) {
        const auto name = carName(store.carNames(), c);
        car_->addItem(name ? u8(st::kNamedCarLine).arg(c).arg(fromUtf8(*name)) : QString::number(c),
                      c);
    }
    // When the former car has no runs left, findData gives -1 and the choice falls back to item 0,
    // all cars.
    const int carAt = car_->findData(car);
    car_->setCurrentIndex(carAt >= 0 ? carAt : 0);

    const QVariant key = key_->currentData();
    const QVariant chosen = car_->currentData();
    key_->clear();
    // The all-cars item's invalid data becomes nullopt, which asks setupKeysOf for the keys of
    // every car.
    for (const std::string& k :
         setupKeysOf(store.entries(),
                     chosen.isValid() ? std::optional<int>(chosen.toInt()) : std::nullopt)) {
        key_->addItem(fromUtf8(k), fromUtf8(k));
    }
    // When the former key is gone, the box keeps the item that became current as it was refilled,
    // which is the first key.
    const int keyAt = key_->findData(key);
    if (keyAt >= 0) key_->setCurrentIndex(keyAt);
}

void EffectWindow::recompute() {
    const Wording words = uiWording();
    explained_->setText(fromUtf8(effectFootnote(words)) + QLatin1Char('\n') +
                        u8(st::kEffectExplained));
    // The table of no values is used only for its first row, the headings, so the columns are
    // there even when no key is chosen; this needs effectTableRows to return the heading row at
    // least.
    const std::vector<std::vector<std::string>> none = effectTableRows({}, words);
    table_->setRowCount(0);
    table_->setColumnCount(static_cast<int>(none.front().size()));
    QStringList headings;
    for (const std::string& h : none.front()) headings << fromUtf8(h);
    table_->setHorizontalHeaderLabels(headings);
    // With no key there is nothing to compare: the table stays empty under its headings.
    if (key_->count() == 0) {
        status_->setText(u8(st::kEffectNoKeys));
        return;
    }
    const RunStore& store = addition_.runs;
    EffectQuery query;
    query.key = key_->currentData().toString().toStdString();
    // The all-cars item leaves query.car unset.
    if (car_->currentData().isValid()) query.car = car_->currentData().toInt();
    const EffectInput input = effectRunsOf(store.entries(), query, store.limits());
    const std::vector<std::vector<std::string>> rows =
        effectTableRows(compareValues(input.runs), words);
    // rows[0] holds the headings, so a result of 4 rows gives 3 table rows and row r goes to table
    // row r - 1.
    table_->setRowCount(static_cast<int>(rows.size()) - 1);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(fromUtf8(rows[r][c]));  // owned by the table
            // The value and the verdict are words; the rest are numbers, aligned right.
            if (c != 0 && c + 1 != rows[r].size())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(static_cast<int>(r) - 1, static_cast<int>(c), item);
        }
    }
    table_->resizeColumnsToContents();
    QString status;
    // When both apply, the unreadable runs' message replaces the no-runs message; otherwise an
    // empty status clears the former text.
    if (rows.size() <= 1) status = u8(st::kEffectNoRuns);
    if (input.unreadable > 0) status = u8(st::kEffectUnreadable).arg(input.unreadable);
    status_->setText(status);
}

}  // namespace korimet
