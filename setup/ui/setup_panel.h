#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "library/run_library.h"
#include "library/store/run_store.h"
#include "session/addition.h"
#include "setup/setup_file.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace korimet {

// The library window's setup panel: the selected run's notes (`key = value`), its car's
// name, and the notes carried from the car's previous run until the racer confirms them.
// Every change is written by the run store, only over what the panel showed: a change made
// meanwhile by another program is never written over.
class SetupPanel : public QWidget {
    Q_OBJECT
  public:
    SetupPanel(const Addition& addition, QWidget* parent);

    // The library folder the rows are relative to.
    void setFolder(const QString& folder) { folder_ = folder; }
    // The run to show (none for none), as the store lists it now.
    void showRun(const LibraryEntry* entry);

    // Sets the note typed into the key and value boxes; removes the key's note; confirms
    // carried notes. Each writes through the store.
    void setNote();
    void removeNote();
    void confirm();
    // Asks for the shown car's name and writes it into the library's car names.
    void nameCar();

    bool busy() const { return !jobs_.empty(); }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void showTexts();
    void showNotes();
    void offerKeys();
    void write(const SetupNotes& notes);
    void saved(const StoreSetupSaved& result);
    void carNamed(const StoreCarNamed& result);
    void enableCommands();

    Addition addition_;
    RunStore& store_;
    QString folder_;
    std::string path_;  // the shown run, relative to the library; empty for none
    bool readable_ = false;
    int car_ = -1;
    SetupNotes notes_;  // as the store listed them
    SetupFileError error_;
    std::set<std::uint64_t> jobs_;
    std::function<QString()> noteText_;

    QLabel* carLine_ = nullptr;
    QPushButton* carNameButton_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* confirmButton_ = nullptr;
    QTableWidget* table_ = nullptr;
    QComboBox* key_ = nullptr;
    QLineEdit* value_ = nullptr;
    QPushButton* setButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
};

}  // namespace korimet
