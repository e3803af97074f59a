/*
 * Runs the library window's export. start asks for a target, builds an ExportRequest and hands the
 * rows to the run store, keeping the job number it returns. done is connected to the store's
 * exported signal; it takes only that job's result and reports success or failure on the status
 * line and, on failure, in a dialog. busy stays true from start until that result arrives, and a
 * start meanwhile does nothing.
 */
#include "library/export/ui/export_ui.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

#include "commandline/cli_texts.h"
#include "common/ui/ui_text.h"
#include "library/export/ui/export_texts.h"
#include "library/store/run_store.h"
#include "messages/file_messages.h"
#include "session/addition.h"
#include "session/dialogs.h"
#include "session/system_path.h"

namespace korimet {

namespace {

namespace et = exporttexts;

QString u8(const char* text) { return uiText(text); }

// Where the last export went, so the next starts there.
const QString kLastExportKey = QStringLiteral("Library/LastExport");

// The folder of the last export while it still exists, else Documents, else the home folder.
QString lastFolder() {
    const QString last = QSettings().value(kLastExportKey).toString();
    if (!last.isEmpty() && QFileInfo(last).dir().exists()) return QFileInfo(last).absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

// The window's words for what cli::Texts says of the workbook.
std::string said(cli::Text key) { return cli::Texts(Language::Japanese, uiWording())(key); }

// For WorkbookFailed, the writer's own words. Otherwise a system reason, with EISDIR when the
// target is a directory, or the window's own words for any other kind of non-file.
QString failureReason(const WorkbookWritten& w) {
    if (w.status == WorkbookWritten::Status::WorkbookFailed)
        return QString::fromStdString(w.reason);
    const DurableWrite& out = w.output;
    int error = w.systemError;
    if (w.status == WorkbookWritten::Status::OutputFailed && out.found == FileKind::Directory)
        error = EISDIR;
    if (w.status == WorkbookWritten::Status::OutputFailed &&
        out.status == DurableWrite::Status::NotAFile && out.found != FileKind::Directory)
        return QString::fromStdString(said(cli::Text::NotAnOutput));
    return QString::fromStdString(systemReason(error, uiWording()));
}

}  // namespace

RunExport::RunExport(const Addition& addition, QObject* parent)
    : QObject(parent), addition_(addition) {
    connect(&addition_.runs, &RunStore::exported, this, &RunExport::done);
}

void RunExport::start(std::vector<LibraryEntry> rows) {
    if (busy()) return;
    if (rows.empty()) {
        addition_.dialogs.message(u8(et::kNothing), u8(et::kTitle), MessageIcon::None);
        return;
    }
    // Today's ISO date fills the %1 of the offered name.
    const QString suggested = QDir(lastFolder())
                                  .filePath(QString::fromLatin1(et::kSuggestedName)
                                                .arg(QDate::currentDate().toString(Qt::ISODate)));
    QString path = addition_.dialogs.askSavePathFrom(u8(et::kTitle), u8(et::kFilter), suggested);
    if (path.isEmpty()) return;
    // The name says the format: a CSV for ".csv", else a workbook, named so when it has no
    // extension of its own.
    const QString suffix = QFileInfo(path).suffix().toLower();
    ExportRequest request;
    request.format =
        suffix == QLatin1String("csv") ? ExportFormat::SpreadsheetCsv : ExportFormat::Workbook;
    if (suffix.isEmpty()) path += QStringLiteral(".xlsx");
    // Remembered before the export runs, so the next dialog starts here even if this one fails.
    QSettings().setValue(kLastExportKey, path);
    request.path = systemPath(path);
    // The spreadsheet opening it reads numbers as the system's locale writes them.
    request.decimal = QLocale::system().decimalPoint() == QLatin1String(",") ? ',' : '.';
    // In the field order of WorkbookWords: sheet, car title, best, average, date.
    request.words = {said(cli::Text::WorkbookCharts), said(cli::Text::WorkbookCar),
                     said(cli::Text::WorkbookBest), said(cli::Text::WorkbookAverage),
                     said(cli::Text::WorkbookDate)};
    const int count = static_cast<int>(rows.size());
    job_ = addition_.runs.exportRows(std::move(rows), std::move(request));
    emit status(u8(et::kWriting).arg(count));
}

void RunExport::done(const StoreExported& result) {
    // A result of another store job is not this export's; clearing job_ ends busy.
    if (result.job != job_) return;
    job_ = 0;
    const QString path = pathFromSystem(result.request.path);
    const WorkbookWritten& w = result.done.written;
    if (!w) {
        const QString message = u8(et::kFailed).arg(path, failureReason(w));
        emit status(message);
        addition_.dialogs.message(message, u8(et::kTitle), MessageIcon::Critical);
        return;
    }
    QString text = u8(et::kDone).arg(result.done.runs).arg(path);
    // When any cells were cut, their count is added as a second line.
    if (w.memosCut > 0) {
        cli::Texts t(Language::Japanese, uiWording());
        text += QLatin1Char('\n') + QString::fromStdString(t.with(cli::Text::WorkbookMemosCut,
                                                                  {std::to_string(w.memosCut)}));
    }
    emit status(text);
}

}  // namespace korimet
