/*
 * Shows the setup notes of the run chosen in the library as a two-column table, with a key box, a
 * value field and buttons to set, remove and confirm notes and to name the run's car. showRun
 * copies the run's path, car, notes and read error from its library entry; showNotes, offerKeys
 * and showTexts draw from those copies, and enableCommands decides which commands can run. The
 * commands never change the copies: each builds new notes and hands them to the store's saveSetup
 * together with the notes as read, and keeps the job it gets back. The table changes when showRun
 * brings the entry again, and saved and carNamed report failures only for jobs this panel started.
 */
#include "setup/ui/setup_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/ui/ui_text.h"
#include "library/setup_history.h"
#include "messages/setup_messages.h"
#include "session/command_guard.h"
#include "session/dialogs.h"
#include "session/system_path.h"
#include "setup/car_names.h"
#include "setup/ui/setup_texts.h"

namespace korimet {

namespace {

namespace st = setuptexts;

QString u8(const char* text) { return uiText(text); }
QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// store_ is bound to addition.runs, the store whose signals are connected below.
SetupPanel::SetupPanel(const Addition& addition, QWidget* parent)
    : QWidget(parent), addition_(addition), store_(addition.runs) {
    setObjectName("setupPanel");
    auto* layout = new QVBoxLayout(this);  // owned by the panel
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(this);
    setFixedText(caption, st::kPanelCaption);
    layout->addWidget(caption);

    auto* carRow = new QHBoxLayout;  // owned by the layout
    layout->addLayout(carRow);
    carLine_ = new QLabel(this);
    carLine_->setObjectName("setupCarLine");
    carRow->addWidget(carLine_, 1);
    carNameButton_ = new QPushButton(this);
    carNameButton_->setObjectName("carNameButton");
    setFixedText(carNameButton_, st::kCarNameButton);
    carRow->addWidget(carNameButton_);

    note_ = new QLabel(this);
    note_->setObjectName("setupNote");
    note_->setWordWrap(true);
    layout->addWidget(note_);
    confirmButton_ = new QPushButton(this);
    confirmButton_->setObjectName("confirmSetupButton");
    setFixedText(confirmButton_, st::kConfirmButton);
    layout->addWidget(confirmButton_, 0, Qt::AlignLeft);

    table_ = new QTableWidget(0, 2, this);
    table_->setObjectName("setupTable");
    setFixedText(table_, st::kPanelCaption, TextRole::AccessibleName);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setTabKeyNavigation(false);
    layout->addWidget(table_, 1);

    auto* edit = new QGridLayout;  // owned by the layout
    layout->addLayout(edit);
    auto* keyCaption = new QLabel(this);
    setFixedText(keyCaption, st::kKeyCaption);
    key_ = new QComboBox(this);
    key_->setObjectName("setupKey");
    key_->setEditable(true);
    // Typed keys are not added to the list, so the list holds only the keys offerKeys offers.
    key_->setInsertPolicy(QComboBox::NoInsert);
    keyCaption->setBuddy(key_);
    // The box's text field is what a screen reader meets: it is named as the box is.
    setFixedText(key_->lineEdit(), st::kKeyName, TextRole::AccessibleName);
    setFixedText(key_, st::kKeyName, TextRole::AccessibleName);
    auto* valueCaption = new QLabel(this);
    setFixedText(valueCaption, st::kValueCaption);
    value_ = new QLineEdit(this);
    value_->setObjectName("setupValue");
    valueCaption->setBuddy(value_);
    edit->addWidget(keyCaption, 0, 0);
    edit->addWidget(key_, 0, 1);
    edit->addWidget(valueCaption, 1, 0);
    edit->addWidget(value_, 1, 1);
    edit->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;  // owned by the layout
    layout->addLayout(buttons);
    setButton_ = new QPushButton(this);
    setButton_->setObjectName("setSetupButton");
    setFixedText(setButton_, st::kSetButton);
    removeButton_ = new QPushButton(this);
    removeButton_->setObjectName("removeSetupButton");
    setFixedText(removeButton_, st::kRemoveButton);
    buttons->addWidget(setButton_);
    buttons->addWidget(removeButton_);
    buttons->addStretch(1);

    // Every command under the guard the window's commands run under, named by its button.
    const auto guarded = [this](QPushButton* button, void (SetupPanel::*command)()) {
        // The command is named by the button's text at click time, so a translated label names it.
        connect(button, &QPushButton::clicked, this, [this, button, command] {
            runGuarded(addition_.dialogs, commandName(button->text()),
                       [this, command] { (this->*command)(); });
        });
    };
    guarded(setButton_, &SetupPanel::setNote);
    guarded(removeButton_, &SetupPanel::removeNote);
    guarded(confirmButton_, &SetupPanel::confirm);
    guarded(carNameButton_, &SetupPanel::nameCar);
    // Enter in the value field goes through the set button, and so through its guard and its
    // enabled state.
    connect(value_, &QLineEdit::returnPressed, setButton_, &QPushButton::click);
    // Choosing a row copies its note into the edit fields; row -1 comes when the current cell is
    // cleared and is ignored, as is a row past the notes.
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row < 0 || row >= static_cast<int>(notes_.notes.size())) return;
        key_->setEditText(fromUtf8(notes_.notes[static_cast<std::size_t>(row)].key));
        value_->setText(fromUtf8(notes_.notes[static_cast<std::size_t>(row)].value));
    });
    // Only the key's text decides set and remove; the value may be empty.
    connect(key_, &QComboBox::editTextChanged, this, [this] { enableCommands(); });
    connect(&store_, &RunStore::setupSaved, this, &SetupPanel::saved);
    connect(&store_, &RunStore::carNamed, this, &SetupPanel::carNamed);
    connect(&store_, &RunStore::carNamesChanged, this, &SetupPanel::showTexts);
    // Starting with no run gives an empty path and car -1: the note reads "no run" and the
    // commands are disabled.
    showRun(nullptr);
}

void SetupPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) showTexts();
    QWidget::changeEvent(event);
}

void SetupPanel::showRun(const LibraryEntry* e) {
    const std::string path = e ? e->path : std::string();
    // Worked out before path_ is replaced; a re-listing of the same run, as after a save, keeps
    // what the racer has typed.
    const bool otherRun = path != path_;
    path_ = path;
    readable_ = e && e->readable();
    // content is read only for a readable run; otherwise car_ is -1, which hides the car line and
    // disables naming.
    car_ = readable_ ? e->content->data.carId : -1;
    notes_ = e ? e->setup : SetupNotes{};
    error_ = e ? e->setupError : SetupFileError{};
    showNotes();
    if (otherRun) {
        offerKeys();
        key_->setEditText({});
        value_->clear();
    }
    showTexts();
}

void SetupPanel::showNotes() {
    table_->setRowCount(static_cast<int>(notes_.notes.size()));
    int row = 0;
    for (const SetupNote& n : notes_.notes) {
        table_->setItem(row, 0, new QTableWidgetItem(fromUtf8(n.key)));  // owned by the table
        table_->setItem(row, 1, new QTableWidgetItem(fromUtf8(n.value)));
        ++row;
    }
}

void SetupPanel::offerKeys() {
    const QString typed = key_->currentText();
    // Clearing an editable box also clears its text, so the typed text is put back; blocking
    // signals keeps editTextChanged from firing at each step.
    key_->blockSignals(true);
    key_->clear();
    if (car_ >= 0) {
        for (const std::string& k : usedSetupKeys(car_, store_.entries())) {
            key_->addItem(fromUtf8(k));
        }
    }
    key_->setEditText(typed);
    key_->blockSignals(false);
}

void SetupPanel::showTexts() {
    table_->setHorizontalHeaderLabels({u8(st::kColumnKey), u8(st::kColumnValue)});
    if (car_ < 0) {
        carLine_->clear();
    } else {
        const auto name = carName(store_.carNames(), car_);
        carLine_->setText(name ? u8(st::kNamedCarLine).arg(car_).arg(fromUtf8(*name))
                               : u8(st::kCarLine).arg(car_));
    }
    QString note;
    // Only the first case that applies is shown: no run, then an unreadable run, then a setup file
    // that could not be read, then notes that were carried.
    if (path_.empty()) {
        note = u8(st::kNoRun);
    } else if (!readable_) {
        note = u8(st::kUnreadableRun);
    } else if (error_) {
        note = u8(st::kCannotRead)
                   .arg(fromUtf8(setupFileMessage(error_, SetupFileKind::Notes, uiWording())));
    } else if (notes_.carried) {
        note = u8(st::kCarried);
    }
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
    // Confirming is offered only for carried notes that were read without error.
    confirmButton_->setVisible(readable_ && !error_ && notes_.carried);
    enableCommands();
}

void SetupPanel::enableCommands() {
    const bool writable = readable_ && !path_.empty();
    carNameButton_->setEnabled(car_ >= 0);
    key_->setEnabled(writable);
    value_->setEnabled(writable);
    setButton_->setEnabled(writable && !key_->currentText().isEmpty());
    // Set works even after a read error, as setNote then starts from no notes; remove needs the
    // key among notes that were read.
    removeButton_->setEnabled(writable && !error_ &&
                              setupValue(notes_, key_->currentText().toStdString()).has_value());
    confirmButton_->setEnabled(writable);
}

void SetupPanel::write(const SetupNotes& notes) {
    // The job gets the full path, built from folder_ and the run's path.
    const std::string full = systemPath(folder_) + "/" + path_;
    std::optional<SetupNotes> seen;
    // After a read error seen stays nullopt, which lets the save go ahead only while the file
    // still cannot be read; otherwise the save stops with Changed if the file changed since it was
    // listed.
    if (!error_) seen = notes_;
    // The job is kept so that saved reports only this panel's saves.
    jobs_.insert(store_.saveSetup(full, seen, notes));
}

void SetupPanel::setNote() {
    if (!readable_ || path_.empty()) return;
    const std::string key = key_->currentText().toStdString();
    if (key.empty()) {
        addition_.dialogs.message(u8(st::kEmptyKey), u8(st::kPanelCaption), MessageIcon::None);
        return;
    }
    // After a read error the file's notes are not known, so the new notes start empty and the save
    // replaces the file with only this note.
    SetupNotes notes = error_ ? SetupNotes{} : notes_;
    // setSetupNote gives false when the key already holds this value; then nothing is written. Any
    // change it makes also clears carried.
    if (!setSetupNote(notes, key, value_->text().toStdString())) return;
    write(notes);
}

void SetupPanel::removeNote() {
    if (!readable_ || path_.empty() || error_) return;
    SetupNotes notes = notes_;
    if (!removeSetupNote(notes, key_->currentText().toStdString())) return;
    write(notes);
}

void SetupPanel::confirm() {
    // Confirming writes the same notes with only carried cleared.
    if (!readable_ || path_.empty() || error_ || !notes_.carried) return;
    SetupNotes notes = notes_;
    notes.carried = false;
    write(notes);
}

void SetupPanel::nameCar() {
    if (car_ < 0) return;
    const auto name = carName(store_.carNames(), car_);
    // The typed name is trimmed: for car 5 named "Blue", " Blue " counts as the same name and
    // starts no job.
    const QString typed = addition_.dialogs
                              .inputText(u8(st::kCarNamePrompt).arg(car_), u8(st::kCarNameTitle),
                                         name ? fromUtf8(*name) : QString())
                              .trimmed();
    // An empty name means removing the name: with no name there is nothing to remove, and an
    // existing name goes only when the racer agrees.
    if (typed.isEmpty()) {
        if (!name || !addition_.dialogs.ask(u8(st::kCarNameRemove).arg(car_).arg(fromUtf8(*name)),
                                            u8(st::kCarNameTitle))) {
            return;
        }
    } else if (name && typed.toStdString() == *name) {
        return;
    }
    jobs_.insert(store_.nameCar(car_, typed.toStdString()));
}

void SetupPanel::saved(const StoreSetupSaved& result) {
    // erase gives 0 for a job this panel did not start, such as another panel's save.
    if (jobs_.erase(result.job) == 0) return;
    if (!result.error) return;  // the listing follows the file
    const QString text =
        fromUtf8(setupFileMessage(result.error, SetupFileKind::Notes, uiWording()));
    const char* words =
        result.error.code == SetupFileErrorCode::Changed ? st::kChangedElsewhere : st::kSaveFailed;
    addition_.dialogs.message(u8(words).arg(text), u8(st::kPanelCaption), MessageIcon::Critical);
}

void SetupPanel::carNamed(const StoreCarNamed& result) {
    // As with saves, only this panel's naming jobs are reported, and only when they failed.
    if (jobs_.erase(result.job) == 0) return;
    if (!result.error) return;
    addition_.dialogs.message(
        u8(st::kCarNameFailed)
            .arg(fromUtf8(setupFileMessage(result.error, SetupFileKind::CarNames, uiWording()))),
        u8(st::kCarNameTitle), MessageIcon::Critical);
}

}  // namespace korimet
