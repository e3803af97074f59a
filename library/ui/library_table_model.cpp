/*
 * Turns the store's list of runs into a Qt table and a sorting, filtering proxy over it. The model
 * keeps entries_ ordered by listedBefore, and addEntry, removeEntry, replaceEntry and applyChanges
 * change that vector one row at a time inside Qt's begin/end notifications. data() builds every
 * cell from its entry only when asked, whether display text, sort key, car text, tooltip or
 * colour. The proxy compares the values of its sort role and puts invalid values last in both
 * directions. It also hides rows whose setup notes lack a key, or a key and value, parsed from
 * typed text.
 */
#include "library/ui/library_table_model.h"

#include <QBrush>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "common/ui/ui_text.h"
#include "lapdata/lap_time.h"
#include "lapdata/numeric_picture.h"
#include "library/ui/library_texts.h"
#include "messages/ui/window_messages.h"

namespace korimet {

namespace {

namespace lt = librarytexts;

QString u8(const char* text) { return uiText(text); }

// Laps under a minute as "7.12", as racers on short tracks read them.
QString lapText(double seconds) {
    return QString::fromStdString(shortLapTimeOrPlaceholder(seconds));
}

// "motor = B, gear = 64T": the notes on one line, as the racer wrote them; a carried set that
// is not yet confirmed is marked.
QString setupSummary(const SetupNotes& setup) {
    QStringList notes;
    for (const SetupNote& n : setup.notes) {
        notes << QString::fromStdString(n.key) + QStringLiteral(" = ") +
                     QString::fromStdString(n.value).simplified();
    }
    const QString line = notes.join(QStringLiteral(", "));
    // The carried mark is added only when at least one note exists, so an empty carried set shows
    // nothing rather than a bare mark.
    return setup.carried && !line.isEmpty() ? u8(lt::kCarriedMark).arg(line) : line;
}

QString firstLine(const std::string& memo) {
    // find_first_of gives npos when there is no line break, and substr(0, npos) keeps the whole
    // memo; "fast\r\nsoft tyres" gives "fast".
    const std::string line = memo.substr(0, memo.find_first_of("\r\n"));
    return QString::fromStdString(line);
}

QVariant optional(const std::optional<double>& value) {
    // An empty optional becomes an invalid QVariant, which LibrarySortProxy::lessThan treats as
    // blank and sorts last.
    return value ? QVariant(*value) : QVariant();
}

}  // namespace

// What the corrections beside a run did, or why they could not be used.
QString correctionNote(const LibraryEntry& entry) {
    // A correction error wins over the step count; no error and zero steps leaves the note empty.
    QString note = entry.correctionError       ? windowMessage(entry.correctionError)
                   : entry.correctionSteps > 0 ? u8(lt::kCorrectedSteps).arg(entry.correctionSteps)
                                               : QString();
    if (entry.correctionConflicts > 0) {
        // Conflicts go on a line of their own only after earlier text, so a note of conflicts
        // alone has no leading blank line.
        if (!note.isEmpty()) note += QLatin1Char('\n');
        note += u8(lt::kCorrectionConflicts).arg(entry.correctionConflicts);
    }
    return note;
}

QString libraryMessage(const FileError& error) { return windowMessage(error); }

QString unreadableReason(const LibraryEntry& entry) {
    return entry.readable() ? QString() : libraryMessage(entry.error);
}

LibraryTableModel::LibraryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void LibraryTableModel::setEntries(std::vector<LibraryEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

void LibraryTableModel::addEntry(LibraryEntry entry) {
    // upper_bound needs entries_ already sorted by listedBefore; it puts the new entry after any
    // it does not rank before, so equal-ranked entries keep their arrival order.
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), entry, listedBefore);
    const int row = static_cast<int>(at - entries_.begin());
    beginInsertRows({}, row, row);
    entries_.insert(at, std::move(entry));
    endInsertRows();
}

void LibraryTableModel::replaceEntry(int row, LibraryEntry entry) {
    // An out-of-range row is ignored; the entry is swapped in without moving, so the caller must
    // know the order still holds.
    if (row < 0 || row >= rowCount()) return;
    entries_[static_cast<std::size_t>(row)] = std::move(entry);
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void LibraryTableModel::removeEntry(const std::string& path) {
    const auto at = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const LibraryEntry& e) { return e.path == path; });
    // An unknown path does nothing, so removing the same path twice is harmless.
    if (at == entries_.end()) return;
    const int row = static_cast<int>(at - entries_.begin());
    beginRemoveRows({}, row, row);
    entries_.erase(at);
    endRemoveRows();
}

// Row by row, so that the view keeps its selection and its place.
void LibraryTableModel::applyChanges(const StoreChanges& changes) {
    // Removals run first, so the neighbour checks below compare only against rows that stay.
    for (const std::string& path : changes.removed) removeEntry(path);
    for (const LibraryEntry& changed : changes.changed) {
        const auto at = std::find_if(entries_.begin(), entries_.end(),
                                     [&](const LibraryEntry& e) { return e.path == changed.path; });
        if (at != entries_.end()) {
            // The row keeps its place when it still ranks after its previous row and before its
            // next. With A, B, C, if the new B ranks after C, listedBefore(C, B) is true, so B is
            // removed and re-added after C. A path not yet listed falls through to addEntry as a
            // new row.
            const bool inPlace = (at == entries_.begin() || !listedBefore(changed, *(at - 1))) &&
                                 (at + 1 == entries_.end() || !listedBefore(*(at + 1), changed));
            if (inPlace) {
                replaceEntry(static_cast<int>(at - entries_.begin()), changed);
                continue;
            }
            removeEntry(changed.path);
        }
        addEntry(changed);
    }
}

void LibraryTableModel::retranslate() {
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
    // With no rows, index(rowCount() - 1, …) would be invalid, so there is nothing to announce.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

int LibraryTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent has no rows or columns under it.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int LibraryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant LibraryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const titles[kColumnCount] = {
        lt::kColumnDownloaded,  lt::kColumnCar,       lt::kColumnLaps,    lt::kColumnBest,
        lt::kColumnAverage,     lt::kColumnWorst,     lt::kColumnMedian,  lt::kColumnSpread,
        lt::kColumnConsistency, lt::kColumnTarget,    lt::kColumnMemo,    lt::kColumnSuspect,
        lt::kColumnBestThree,   lt::kColumnPaceTrend, lt::kColumnCarName, lt::kColumnSetup};
    // A section outside the columns gets an invalid QVariant.
    return section >= 0 && section < kColumnCount ? u8(titles[section]) : QVariant();
}

QVariant LibraryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const LibraryEntry& e = entries_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return display(e, column);
        case kSortRole:
            return sortKey(e, column);
        case kCarRole:
            // No car id gives an empty string, so a car filter sees a text value for every row.
            return e.carId ? QString::number(*e.carId) : QString();
        case Qt::ToolTipRole:
            // The downloaded column's path tip is checked before readability, so an unreadable
            // file still shows its path there.
            if (column == kDownloaded) return QString::fromStdString(e.path);
            if (column == kMemo && !e.versions.empty()) {
                // The listed path comes first, then each version, one per line.
                QStringList files{QString::fromStdString(e.path)};
                for (const std::string& v : e.versions) files << QString::fromStdString(v);
                return u8(lt::kVersionsTip).arg(e.files()).arg(files.join(QLatin1Char('\n')));
            }
            if (!e.readable()) return u8(lt::kUnreadable) + unreadableReason(e);
            if (column == kSuspect) return correctionNote(e);
            return {};
        case Qt::ForegroundRole:
            if (column == kMemo && !e.readable()) return QBrush(Qt::red);
            if (column == kSuspect && (e.correctionError || e.correctionConflicts > 0))
                return QBrush(Qt::red);
            return {};
        default:
            return {};
    }
}

QVariant LibraryTableModel::display(const LibraryEntry& e, int column) const {
    if (column == kDownloaded) {
        // A guessed time's seconds say nothing; without them the mark fits the column's width.
        if (e.readable() && e.dateGuessed())
            return u8(lt::kGuessedDate)
                .arg(QString::fromStdString(
                    dateTimeText(e.downloaded, DateTimeForm::ShownToMinute)));
        return QString::fromStdString(dateTimeText(e.downloaded, DateTimeForm::Shown));
    }
    if (column == kCar) return e.carId ? QString::number(*e.carId) : QString();
    if (column == kCarName) {
        // No car id, or no name for it in carNames_, leaves the cell empty.
        const auto name = e.carId ? carName(carNames_, *e.carId) : std::nullopt;
        return name ? QString::fromStdString(*name) : QString();
    }
    if (column == kSetup) return setupSummary(e.setup);
    // The statistics and content below are used only for readable entries; an unreadable one shows
    // text in the memo column only, saying why.
    if (!e.readable()) {
        return column == kMemo ? u8(lt::kUnreadable) + unreadableReason(e) : QVariant();
    }
    const RunStatistics& s = e.statistics;
    const LapData& d = e.content->data;
    // Without a lap there is no best to show, only the placeholder of a time.
    const bool noLaps = s.counted == 0;
    switch (column) {
        case kLaps:
            return QString::number(s.counted);
        case kBest:
            return noLaps ? QString() : lapText(s.best);
        case kAverage:
            return noLaps ? QString() : lapText(s.average);
        case kWorst:
            return noLaps ? QString() : lapText(s.worst);
        case kMedian:
            // A median is hidden too when no lap was counted.
            return s.median && !noLaps ? lapText(*s.median) : QString();
        case kSpread:
            // Two decimals: 0.456 shows as "0.46".
            return s.spread ? QString::number(*s.spread, 'f', 2) : QString();
        case kConsistency:
            return s.consistency ? QString::number(*s.consistency, 'f', 2) : QString();
        case kTarget:
            // A target at or above kNoTargetTime shows the no-target text instead of a time.
            return d.targetTime >= kNoTargetTime ? u8(lt::kNoTarget) : lapText(d.targetTime);
        case kMemo:
            return e.versions.empty()
                       ? firstLine(e.content->memo)
                       : u8(lt::kVersionsMark).arg(e.files()).arg(firstLine(e.content->memo));
        case kSuspect:
            return e.suspectLaps;
        case kBestThree:
            // start is zero-based: a best three starting at index 4 shows laps "5-7".
            return e.pace.bestThree ? u8(lt::kBestThreeLaps)
                                          .arg(lapText(e.pace.bestThree->total))
                                          .arg(e.pace.bestThree->start + 1)
                                          .arg(e.pace.bestThree->start + 3)
                                    : QString();
        case kPaceTrend:
            return e.pace.trend ? QString::fromStdString(formatSignedHundredths(*e.pace.trend))
                                : QString();
        default:
            return {};
    }
}

QVariant LibraryTableModel::sortKey(const LibraryEntry& e, int column) const {
    // The entries are kept oldest first, so their place is the download order, numbered
    // downloads in one second included.
    if (column == kDownloaded) return static_cast<qlonglong>(&e - entries_.data());
    if (column == kCar) return e.carId ? *e.carId : QVariant();
    if (column == kCarName || column == kSetup) {
        // These two sort by their shown text; empty text becomes blank so it sorts last.
        const QString shown = display(e, column).toString();
        return shown.isEmpty() ? QVariant() : shown;
    }
    // An unreadable file sorts by its shown unreadable text in the memo column and is blank
    // elsewhere.
    if (!e.readable()) return column == kMemo ? display(e, column) : QVariant();
    const RunStatistics& s = e.statistics;
    const bool noLaps = s.counted == 0;
    switch (column) {
        case kLaps:
            return s.counted;
        case kBest:
            return noLaps ? QVariant() : s.best;
        case kAverage:
            return noLaps ? QVariant() : s.average;
        case kWorst:
            return noLaps ? QVariant() : s.worst;
        case kMedian:
            return optional(s.median);
        case kSpread:
            return optional(s.spread);
        case kConsistency:
            return optional(s.consistency);
        case kTarget:
            // The raw time is the key, so a no-target value, at or above kNoTargetTime, sorts
            // after every real target when ascending.
            return e.content->data.targetTime;
        case kMemo:
            return firstLine(e.content->memo);
        case kSuspect:
            return e.suspectLaps;
        case kBestThree:
            return e.pace.bestThree ? QVariant(e.pace.bestThree->total) : QVariant();
        case kPaceTrend:
            return optional(e.pace.trend);
        default:
            return {};
    }
}

void LibraryTableModel::setCarNames(const CarNames& names) {
    // Unchanged names send no signal; otherwise only the car-name column is redrawn.
    if (names == carNames_) return;
    carNames_ = names;
    if (rowCount() > 0) emit dataChanged(index(0, kCarName), index(rowCount() - 1, kCarName));
}

void LibrarySortProxy::setNoteFilter(const QString& text) {
    // Splits at the first '='. "motor = B" gives key "motor" and value "B"; "motor" gives a key
    // with no value; "motor =" gives value "", which matches only an empty value; "= B" gives an
    // empty key, which turns the note filter off.
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    std::string key = (equals < 0 ? text : text.left(equals)).trimmed().toStdString();
    std::optional<std::string> value;
    if (equals >= 0) value = text.mid(equals + 1).trimmed().toStdString();
    // An unchanged filter skips invalidateFilter and the full pass over the rows it starts.
    if (key == noteKey_ && value == noteValue_) return;
    noteKey_ = std::move(key);
    noteValue_ = std::move(value);
    invalidateFilter();
}

bool LibrarySortProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    // The proxy's own filter has to accept the row before the note is checked.
    if (!QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent)) return false;
    if (noteKey_.empty()) return true;
    // The source model has to be a LibraryTableModel and sourceRow one of its rows for this cast
    // and index to hold.
    const auto* model = static_cast<const LibraryTableModel*>(sourceModel());
    const LibraryEntry& e = model->entries()[static_cast<std::size_t>(sourceRow)];
    const auto value = setupValue(e.setup, noteKey_);
    // The key must be present; the value, when given, has to equal the trimmed typed text exactly.
    return value && (!noteValue_ || *value == *noteValue_);
}

bool LibrarySortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    const bool blankA = !a.isValid();
    const bool blankB = !b.isValid();
    // Ascending with a blank a and a 7.12 b returns false, so the blank comes after; with a 7.12
    // and a blank b it returns true, so 7.12 comes first.
    if (blankA || blankB) {
        // Two blanks count as equal.
        if (blankA == blankB) return false;
        // Descending sorts by the reverse of this answer: a blank is "less" there.
        return sortOrder() == Qt::AscendingOrder ? blankB : blankA;
    }
    // Both keys present: the base comparison of the two QVariants decides.
    return QSortFilterProxyModel::lessThan(left, right);
}

}  // namespace korimet
