#include "setup/ui/effect_window.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "common/ui/ui_text.h"
#include "lapdata/lap_time.h"
#include "lapdata/numeric_picture.h"
#include "library/setup_effect.h"
#include "library/store/run_store.h"
#include "setup/car_names.h"
#include "setup/ui/setup_texts.h"

namespace korimet {

namespace {

namespace st = setuptexts;

QString u8(const char* text) { return uiText(text); }
QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

enum Column { kValue, kRuns, kLaps, kTypical, kDifference, kInterval, kVerdict, kColumns };

QString verdictText(EffectVerdict verdict) {
    switch (verdict) {
        case EffectVerdict::Reference:
            return u8(st::kVerdictReference);
        case EffectVerdict::Likely:
            return u8(st::kVerdictLikely);
        case EffectVerdict::Noise:
            return u8(st::kVerdictNoise);
        case EffectVerdict::NotSameDay:
            return u8(st::kVerdictNeverSameDay);
        case EffectVerdict::TooFewRuns:
            return u8(st::kVerdictTooFewRuns);
        case EffectVerdict::NoLaps:
            return u8(st::kVerdictNoLaps);
    }
    return {};
}

QString signedSeconds(const std::optional<double>& s) {
    return s ? fromUtf8(formatSignedHundredths(*s)) : QString();
}

}  // namespace

EffectWindow::EffectWindow(const Addition& addition)
    : QWidget(&addition.window, Qt::Window), addition_(addition) {
    setObjectName("effectWindow");
    setFixedText(this, st::kEffectTitle, TextRole::WindowTitle);
    auto* layout = new QVBoxLayout(this);  // owned by the window
    auto* bar = new QHBoxLayout;          // owned by the layout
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

    table_ = new QTableWidget(0, kColumns, this);
    table_->setObjectName("effectTable");
    setFixedText(table_, st::kEffectTitle, TextRole::AccessibleName);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setTabKeyNavigation(false);
    layout->addWidget(table_, 1);
    explained_ = new QLabel(this);
    explained_->setWordWrap(true);
    setFixedText(explained_, st::kEffectExplained);
    layout->addWidget(explained_);
    status_ = new QLabel(this);
    status_->setObjectName("effectStatus");
    status_->setWordWrap(true);
    layout->addWidget(status_);
    resize(720, 360);

    connect(key_, &QComboBox::currentIndexChanged, this, &EffectWindow::recompute);
    connect(car_, &QComboBox::currentIndexChanged, this, &EffectWindow::recompute);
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

void EffectWindow::showFor(const std::string& key, std::optional<int> car) {
    {
        const QSignalBlocker keys(key_);
        const QSignalBlocker cars(car_);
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
    const QSignalBlocker keys(key_);
    const QSignalBlocker cars(car_);
    const RunStore& store = addition_.runs;
    const QVariant car = car_->currentData();
    std::set<int> listed;
    for (const LibraryEntry& e : store.entries()) {
        if (e.carId) listed.insert(*e.carId);
    }
    car_->clear();
    car_->addItem(u8(st::kEffectAllCars), QVariant());
    for (int c : listed) {
        const auto name = carName(store.carNames(), c);
        car_->addItem(name ? u8(st::kNamedCarLine).arg(c).arg(fromUtf8(*name))
                           : QString::number(c),
                      c);
    }
    const int carAt = car_->findData(car);
    car_->setCurrentIndex(carAt >= 0 ? carAt : 0);

    const QVariant key = key_->currentData();
    const QVariant chosen = car_->currentData();
    key_->clear();
    for (const std::string& k : setupKeysOf(store.entries(), chosen.isValid()
                                                                  ? std::optional<int>(chosen.toInt())
                                                                  : std::nullopt)) {
        key_->addItem(fromUtf8(k), fromUtf8(k));
    }
    const int keyAt = key_->findData(key);
    if (keyAt >= 0) key_->setCurrentIndex(keyAt);
}

void EffectWindow::recompute() {
    table_->setHorizontalHeaderLabels(
        {u8(st::kEffectColumnValue), u8(st::kEffectColumnRuns), u8(st::kEffectColumnLaps),
         u8(st::kEffectColumnTypical), u8(st::kEffectColumnDifference),
         u8(st::kEffectColumnInterval), u8(st::kEffectColumnVerdict)});
    table_->setRowCount(0);
    if (key_->count() == 0) {
        status_->setText(u8(st::kEffectNoKeys));
        return;
    }
    const RunStore& store = addition_.runs;
    EffectQuery query;
    query.key = key_->currentData().toString().toStdString();
    if (car_->currentData().isValid()) query.car = car_->currentData().toInt();
    const EffectInput input = effectRunsOf(store.entries(), query, store.limits());
    const std::vector<ValueEffect> values = compareValues(input.runs);
    table_->setRowCount(static_cast<int>(values.size()));
    int row = 0;
    for (const ValueEffect& v : values) {
        const QString cells[kColumns] = {
            fromUtf8(v.value),
            QString::number(v.runs),
            QString::number(v.laps),
            v.typicalLap ? fromUtf8(formatLapTime(*v.typicalLap)) : QString(),
            signedSeconds(v.difference),
            v.low && v.high
                ? QStringLiteral("%1 … %2").arg(signedSeconds(v.low), signedSeconds(v.high))
                : QString(),
            verdictText(v.verdict),
        };
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);  // owned by the table
            if (c != kValue && c != kVerdict) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(row, c, item);
        }
        ++row;
    }
    table_->resizeColumnsToContents();
    QString status;
    if (values.empty()) status = u8(st::kEffectNoRuns);
    if (input.unreadable > 0) status = u8(st::kEffectUnreadable).arg(input.unreadable);
    status_->setText(status);
}

}  // namespace korimet
