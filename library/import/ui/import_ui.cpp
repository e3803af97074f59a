/*
 * Adds an import command and an undo command to a menu. Both run as jobs on the run store, and
 * each reports its outcome in a message box. The store's signals carry a job number, and a result
 * is shown only when its number matches the pending job. A job number of zero means nothing is
 * pending. An import asks for a folder, opens the library the settings name, and shows a non-modal
 * progress dialog. It then hands the folder and a shared cancel flag to the store.
 */
#include "library/import/ui/import_ui.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QSettings>
#include <QStringList>
#include <atomic>
#include <memory>

#include "common/ui/ui_text.h"
#include "corrections/settings/limit_settings.h"
#include "library/import/ui/import_texts.h"
#include "library/settings/library_folder.h"
#include "library/store/run_store.h"
#include "messages/ui/window_messages.h"
#include "session/addition.h"
#include "session/dialogs.h"
#include "session/system_path.h"

namespace korimet {

namespace {

namespace it = importtexts;

// Short name for uiText, used for every text in this file.
QString u8(const char* text) { return uiText(text); }

// How many unreadable files the summary names; the rest are counted.
constexpr int kUnreadableNamed = 10;

// Puts the cancel line first, only when the import was cancelled, then the counts. It then names
// the first kUnreadableNamed unreadable entries. For example, with 13 unreadable entries, 10 are
// named and the next line says 3 more. Every correction that was not copied is listed after that,
// with no limit.
QString summaryText(const ImportSummary& s) {
    QStringList lines;
    if (s.cancelled) lines << u8(it::kCancelled).arg(s.filesDone).arg(s.filesFound);
    lines << u8(it::kSummary)
                 .arg(s.imported)
                 .arg(s.duplicates)
                 .arg(s.versions)
                 .arg(static_cast<int>(s.unreadable.size()))
                 .arg(s.guessedDates);
    int named = 0;
    for (const FileError& error : s.unreadable) {
        // The post-increment makes the 11th entry produce the count line instead of its own
        // message.
        if (named++ == kUnreadableNamed) {
            lines << u8(it::kMoreUnreadable)
                         .arg(static_cast<int>(s.unreadable.size()) - kUnreadableNamed);
            break;
        }
        lines << windowMessage(error);
    }
    for (const FileError& error : s.correctionsNotCopied) lines << windowMessage(error);
    return lines.join(QLatin1Char('\n'));
}

// A foreign record is reported before an error, and an error before "nothing recorded". Only a
// clean result lists the counts.
QString undoneText(const ImportUndone& u) {
    if (u.foreignRecord)
        return u8(it::kForeignRecord).arg(QString::fromStdString(importRecordName(machineTag())));
    if (u.error) return u8(it::kUndoError).arg(windowMessage(u.error));
    if (!u.recorded) return u8(it::kNothingToUndo);
    QStringList lines{u8(it::kUndone).arg(static_cast<int>(u.moved.size()))};
    if (!u.missing.empty()) lines << u8(it::kUndoMissing).arg(static_cast<int>(u.missing.size()));
    if (!u.failed.empty()) {
        QStringList names;
        for (const std::string& f : u.failed) names << pathFromSystem(f);
        lines << u8(it::kUndoFailed).arg(static_cast<int>(u.failed.size())).arg(names.join('\n'));
    }
    return lines.join(QLatin1Char('\n'));
}

// One import at a time, through the store's thread: the window goes on meanwhile.
class ImportCommands : public QObject {
  public:
    ImportCommands(const Addition& addition, QObject* parent)
        : QObject(parent), addition_(addition) {
        RunStore& store = addition_.runs;
        connect(&store, &RunStore::importProgress, this, [this](int done, int total) {
            // progress_ is a QPointer, so it becomes null once the dialog is gone, and later
            // progress is dropped.
            if (!progress_) return;
            // The dialog starts with a 0..0 range, which QProgressDialog shows as busy until the
            // first report sets a real maximum.
            progress_->setMaximum(total);
            progress_->setValue(done);
        });
        connect(&store, &RunStore::imported, this, [this](const StoreImported& result) {
            // Results of jobs started elsewhere are ignored.
            if (result.job != importJob_) return;
            // Clearing the job lets import() start a new one.
            importJob_ = 0;
            if (progress_) progress_->deleteLater();
            const ImportSummary& s = result.summary;
            const QString text =
                s.error ? u8(it::kFailed).arg(windowMessage(s.error)) : summaryText(s);
            addition_.dialogs.message(text, u8(it::kTitle),
                                      s.error ? MessageIcon::Critical : MessageIcon::None);
        });
        connect(&store, &RunStore::importUndone, this, [this](const StoreImportUndone& result) {
            if (result.job != undoJob_) return;
            undoJob_ = 0;
            const ImportUndone& u = result.undone;
            // An error or a foreign record converts to false, which gives the critical icon.
            addition_.dialogs.message(undoneText(u), u8(it::kTitle),
                                      u ? MessageIcon::None : MessageIcon::Critical);
        });
    }

    void import() {
        // While an import runs, the command only brings its dialog forward.
        if (importJob_ != 0) {
            if (progress_) progress_->raise();
            return;
        }
        const QString folder = addition_.dialogs.askFolder(u8(it::kFolderTitle));
        // An empty folder means the folder dialog was cancelled.
        if (folder.isEmpty()) return;
        openLibrary();
        // Each import gets a fresh flag. The store's job and the cancel lambda each share it, so a
        // later import replacing cancel_ does not detach them.
        cancel_ = std::make_shared<std::atomic<bool>>(false);
        progress_ = new QProgressDialog(u8(it::kProgress), u8(it::kCancel), 0, 0,
                                        &addition_.window);  // owned by the window
        progress_->setObjectName("importProgress");
        progress_->setWindowTitle(u8(it::kTitle));
        progress_->setWindowModality(Qt::NonModal);
        progress_->setMinimumDuration(0);
        // With autoClose and autoReset off, the dialog stays at its full value until the imported
        // signal deletes it.
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        connect(progress_, &QProgressDialog::canceled, this,
                [cancel = cancel_] { cancel->store(true); });
        progress_->show();
        importJob_ = addition_.runs.importRuns({systemPath(folder)}, cancel_, machineTag());
    }

    void undo() {
        // An undo is refused, without a message, while any job is pending.
        if (undoJob_ != 0 || importJob_ != 0) return;
        if (!addition_.dialogs.ask(u8(it::kUndoQuestion).arg(shownPath(libraryFolder())),
                                   u8(it::kTitle)))
            return;
        openLibrary();
        undoJob_ = addition_.runs.undoImport(machineTag());
    }

  private:
    // The store works on the library it has opened: the one the settings name now.
    void openLibrary() {
        const std::string folder = systemPath(libraryFolder());
        RunStore& store = addition_.runs;
        // The library is reopened only when none is open or the settings now name another folder.
        if (!store.opened() || store.folder() != folder)
            store.open(folder, readSuspectLimits(QSettings()));
    }

    Addition addition_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    QPointer<QProgressDialog> progress_;
    // Zero means no import job is pending.
    std::uint64_t importJob_ = 0;
    std::uint64_t undoJob_ = 0;
};

}  // namespace

void attachImport(const Addition& addition) {
    auto* commands = new ImportCommands(addition, &addition.window);  // owned by the window
    QAction* import = addition.menu.addAction(QString());
    setFixedText(import, it::kMenuItem);
    import->setObjectName(QString::fromUtf8(it::kMenuItemName));
    // With commands as the connection context, the connection ends when commands is destroyed with
    // the window.
    QObject::connect(import, &QAction::triggered, commands, [commands] { commands->import(); });
    QAction* undo = addition.menu.addAction(QString());
    setFixedText(undo, it::kUndoMenuItem);
    undo->setObjectName(QString::fromUtf8(it::kUndoMenuItemName));
    QObject::connect(undo, &QAction::triggered, commands, [commands] { commands->undo(); });
}

}  // namespace korimet
