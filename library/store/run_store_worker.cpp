#include "library/store/run_store_worker.h"

#include "library/run_names.h"

#include <unistd.h>
#include <QFile>
#include <QFileSystemWatcher>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <iterator>
#include <set>
#include <utility>

#include "corrections/correction_file.h"
#include "files/trash.h"

namespace korimet {

namespace {

using Clock = std::chrono::steady_clock;
// Progress is sent this often, not for every file of a library of thousands.
constexpr auto kProgressEvery = std::chrono::milliseconds(100);

QString watchedPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

RunStoreWorker::RunStoreWorker(std::shared_ptr<const std::atomic<std::uint64_t>> wanted)
    : wanted_(std::move(wanted)) {
    settle_.setParent(this);  // moved to the store's thread with the worker
    fallback_.setParent(this);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &RunStoreWorker::rescan);
    fallback_.setInterval(kRescanMilliseconds);
    connect(&fallback_, &QTimer::timeout, this, &RunStoreWorker::rescan);
}

std::string RunStoreWorker::full(const std::string& relativePath) const {
    return folder_ + "/" + relativePath;
}

void RunStoreWorker::open(const std::string& folder, const SuspectLimits& limits,
                          std::uint64_t generation) {
    folder_ = folder;
    limits_ = limits;
    generation_ = generation;
    known_.clear();
    carNames_.reset();
    readCarNames(true);
    StoreListing listing;
    std::vector<std::string> paths;
    std::vector<FileError> unreadable;
    std::vector<std::string> folders;
    FileError error;
    copies_.clear();
    if (!listRunFiles(folder_, paths, error, &unreadable, &folders, &copies_)) {
        // A library nothing was kept in yet is simply empty.
        if (error.systemError != ENOENT) listing.error = error;
        follow({}, false);
        emit listed(generation_, listing);
        return;
    }
    listing.entries = unreadableFolderEntries(folder_, std::move(unreadable));
    for (const LibraryEntry& e : listing.entries) known_[e.path] = RunStamp{};
    listing.entries.reserve(listing.entries.size() + paths.size());
    const int total = static_cast<int>(paths.size());
    auto lastSent = Clock::now();
    for (const std::string& path : paths) {
        // Opened again meanwhile: this listing is nobody's any more.
        if (wanted_->load() != generation_) return;
        known_[path] = runStampOf(folder_, path);
        listing.entries.push_back(readLibraryEntry(folder_, path, limits_, &copies_));
        if (Clock::now() - lastSent >= kProgressEvery) {
            lastSent = Clock::now();
            emit progress(generation_, static_cast<int>(known_.size()), total);
        }
    }
    sortOldestFirst(listing.entries);
    follow(folders, true);
    emit listed(generation_, listing);
}

// Every folder of the library is watched; one the system will not watch (or a library that
// does not exist yet) is looked at each second instead.
void RunStoreWorker::follow(const std::vector<std::string>& folders, bool listedWhole) {
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);  // owned by the worker
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    }
    const QStringList was = watcher_->directories();
    std::set<QString> wanted;
    for (const std::string& f : folders) wanted.insert(watchedPath(f));
    QStringList gone;
    for (const QString& dir : was) {
        if (!wanted.count(dir)) gone << dir;
    }
    if (!gone.isEmpty()) watcher_->removePaths(gone);
    QStringList added;
    for (const QString& dir : wanted) {
        if (!was.contains(dir)) added << dir;
    }
    const QStringList refused = added.isEmpty() ? QStringList() : watcher_->addPaths(added);
    const bool watching = listedWhole && refused.isEmpty();
    if (watching) {
        fallback_.stop();
    } else if (!fallback_.isActive()) {
        fallback_.start();
    }
}

// Looks at the folder again: new, changed and vanished runs, each read again only when its
// file or its corrections changed.
void RunStoreWorker::rescan() {
    if (folder_.empty()) return;
    readCarNames(false);
    std::vector<std::string> paths;
    std::vector<FileError> unreadable;
    std::vector<std::string> folders;
    FileError error;
    StoreChanges found;
    ConflictCopies copies;
    if (!listRunFiles(folder_, paths, error, &unreadable, &folders, &copies)) {
        // The folder went (or a mount with it): its runs are no longer there to show.
        for (const auto& [path, stamp] : known_) found.removed.push_back(path);
        known_.clear();
        follow({}, false);
        if (!found.removed.empty()) emit changes(generation_, found);
        return;
    }
    std::set<std::string> present;
    for (LibraryEntry& e : unreadableFolderEntries(folder_, std::move(unreadable))) {
        present.insert(e.path);
        if (known_.emplace(e.path, RunStamp{}).second) found.changed.push_back(std::move(e));
    }
    // A conflict copy come or gone (of a run or of its corrections) may change what the runs
    // of its folder show, though their own files stayed as they were.
    std::set<std::string> copyFolders;
    std::vector<std::string> copiesChanged;
    std::set_symmetric_difference(copies.begin(), copies.end(), copies_.begin(), copies_.end(),
                                  std::back_inserter(copiesChanged));
    for (const std::string& copy : copiesChanged) {
        const auto slash = copy.rfind('/');
        copyFolders.insert(slash == std::string::npos ? std::string() : copy.substr(0, slash + 1));
    }
    copies_ = std::move(copies);
    for (const std::string& path : paths) {
        present.insert(path);
        const RunStamp now = runStampOf(folder_, path);
        const auto it = known_.find(path);
        const auto slash = path.rfind('/');
        const bool nearCopies = copyFolders.count(
            slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
        if (it != known_.end() && it->second == now && !nearCopies) continue;
        known_[path] = now;
        found.changed.push_back(readLibraryEntry(folder_, path, limits_, &copies_));
    }
    for (auto it = known_.begin(); it != known_.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        found.removed.push_back(it->first);
        it = known_.erase(it);
    }
    follow(folders, true);
    if (!found.changed.empty() || !found.removed.empty()) emit changes(generation_, found);
}

void RunStoreWorker::reread(const std::string& relativePath) {
    if (folder_.empty()) return;
    StoreChanges found;
    known_[relativePath] = runStampOf(folder_, relativePath);
    found.changed.push_back(readLibraryEntry(folder_, relativePath, limits_, &copies_));
    emit changes(generation_, found);
}

StoreRunRead RunStoreWorker::readRun(const std::string& relativePath) const {
    StoreRunRead result;
    result.path = relativePath;
    result.read = loadDataFile(full(relativePath));
    return result;
}

// As File > Save writes: the laps as the file holds them now, with the new memo.
StoreMemoSaved RunStoreWorker::saveMemo(const std::string& relativePath, const std::string& memo) {
    StoreMemoSaved result;
    result.path = relativePath;
    const std::string file = full(relativePath);
    const DataFileReadResult now = loadDataFile(file);
    if (!now) {
        result.error = now.error;
        return result;
    }
    result.memoBefore = now.content->memo;
    const SaveResult saved = saveDataFile(file, now.content->data, memo);
    result.ok = saved.ok;
    result.error = saved.error;
    if (saved) reread(relativePath);
    return result;
}

StoreRunKept RunStoreWorker::keep(const std::string& folder, const LapData& data,
                                  const LocalTime& when, const std::string& tag) {
    StoreRunKept result;
    result.data = data;
    result.kept = keepRun(folder, data, when, tag);
    if (!result.kept || folder_.empty() || folder != folder_) return result;
    const std::string prefix = folder_ + "/";
    if (result.kept.path.rfind(prefix, 0) != 0) return result;
    reread(result.kept.path.substr(prefix.size()));
    // A first run makes the library's folders: from now on they are watched.
    if (fallback_.isActive()) rescan();
    return result;
}

StoreTrashed RunStoreWorker::trash(const std::vector<std::string>& relativePaths) {
    StoreTrashed result;
    StoreChanges gone;
    for (const std::string& path : relativePaths) {
        const std::string file = full(path);
        if (!moveToTrash(file)) {
            result.failed.push_back(path);
            continue;
        }
        result.moved.push_back(path);
        known_.erase(path);
        gone.removed.push_back(path);
        // The corrections and notes go with their run: left behind, they would be applied to
        // a later file of the same name.
        for (const std::string& beside : {correctionFilePath(file), setupFilePath(file)}) {
            if (::access(beside.c_str(), F_OK) == 0 && !moveToTrash(beside))
                result.correctionsLeft.push_back(beside);
        }
    }
    if (!gone.removed.empty()) emit changes(generation_, gone);
    return result;
}

StoreExported RunStoreWorker::exportRows(const std::vector<LibraryEntry>& rows,
                                         const ExportRequest& request) {
    StoreExported result;
    result.request = request;
    result.done = korimet::exportRows(folder_, rows, request);
    return result;
}

StoreVersionsMerged RunStoreWorker::mergeVersions(const std::string& path,
                                                  const std::vector<std::string>& versions) {
    StoreVersionsMerged result;
    result.path = path;
    const std::string file = full(path);
    const DataFileReadResult row = loadDataFile(file);
    if (!row) {
        result.error = row.error;
        return result;
    }
    const std::uint64_t identity = runIdentity(row.content->data);
    std::vector<std::string> memos{row.content->memo};
    std::vector<std::string> same;
    for (const std::string& version : versions) {
        const DataFileReadResult read = loadDataFile(full(version));
        if (!read || runIdentity(read.content->data) != identity) continue;
        memos.push_back(read.content->memo);
        same.push_back(version);
    }
    const std::string merged = mergedMemos(memos);
    if (merged != row.content->memo) {
        const SaveResult saved = saveDataFile(file, row.content->data, merged);
        if (!saved) {
            result.error = saved.error;
            return result;
        }
        reread(path);
    }
    result.ok = true;
    // Only once every word is in the row's file do the other files go.
    result.trashed = trash(same);
    return result;
}

StoreCorrectionsSaved RunStoreWorker::saveCorrections(const std::string& runFile,
                                                      const std::optional<SeenSteps>& seen,
                                                      const RunCorrections& corrections) {
    StoreCorrectionsSaved result;
    result.runFile = runFile;
    if (seen) {
        const CorrectionLockTaken taken = lockCorrections(runFile);
        result.error = taken.error ? taken.error
                                   : saveCorrectionsOver(*taken.lock, runFile, *seen, corrections);
    } else {
        result.error = korimet::saveCorrections(runFile, corrections);
    }
    if (!result.error) rereadListed(runFile);
    return result;
}

// A listed run shows what was written beside it at once, not when the folder's notice comes.
void RunStoreWorker::rereadListed(const std::string& runFile) {
    const std::string prefix = folder_ + "/";
    if (folder_.empty() || runFile.rfind(prefix, 0) != 0) return;
    const std::string relative = runFile.substr(prefix.size());
    if (known_.count(relative)) reread(relative);
}

StoreSetupSaved RunStoreWorker::saveSetup(const std::string& runFile,
                                          const std::optional<SetupNotes>& seen,
                                          const SetupNotes& notes) {
    StoreSetupSaved result;
    result.runFile = runFile;
    const CorrectionLockTaken taken = lockCorrections(runFile);
    if (taken.error) {
        result.error.code = SetupFileErrorCode::Busy;
        result.error.path = setupFilePath(runFile);
        return result;
    }
    result.error = saveSetupNotesOver(*taken.lock, runFile, seen, notes);
    // Changed: the run is read again too, so the racer sees what the other program wrote.
    rereadListed(runFile);
    return result;
}

StoreCarNamed RunStoreWorker::nameCar(int car, const std::string& name) {
    StoreCarNamed result;
    result.car = car;
    if (folder_.empty()) {
        result.error.code = SetupFileErrorCode::CannotSave;
        result.error.systemError = ENOENT;
        result.error.path = carNamesPath(folder_);
        return result;
    }
    const std::string path = carNamesPath(folder_);
    // The names are read under the lock, so a name given meanwhile by another program stays.
    const CorrectionLockTaken taken = lockCorrections(path);
    if (taken.error) {
        result.error.code = SetupFileErrorCode::Busy;
        result.error.path = path;
        return result;
    }
    const CarNamesRead now = loadCarNames(folder_);
    CarNames names = now.fileNames ? *now.fileNames : CarNames{};
    // A name only a synchronising tool's copy still had is written into the file with it.
    for (const auto& [c, n] : now.fromCopy) names.names.emplace(c, n);
    if (!setCarName(names, car, name) && now.fromCopy.empty()) {
        readCarNames(false);
        return result;
    }
    result.error = saveCarNamesOver(*taken.lock, folder_, now.fileNames, names);
    readCarNames(false);
    return result;
}

void RunStoreWorker::readCarNames(bool always) {
    if (folder_.empty()) return;
    CarNamesRead read = loadCarNames(folder_);
    if (!always && carNames_ && carNames_->names == read.names && carNames_->error == read.error &&
        carNames_->copies == read.copies) {
        return;
    }
    carNames_ = read;
    emit carNames(generation_, read);
}

namespace {

// Importing needs a library to import into: the one opened.
FileError noLibrary() {
    FileError error;
    error.code = FileErrorCode::CannotReadFolder;
    error.operation = FileOperation::ListFolder;
    error.systemError = ENOENT;
    return error;
}

}  // namespace

StoreImported RunStoreWorker::importRuns(const std::vector<std::string>& sources,
                                         const std::atomic<bool>* cancel, const std::string& tag) {
    StoreImported result;
    if (folder_.empty()) {
        result.summary.error = noLibrary();
        return result;
    }
    auto lastSent = Clock::now();
    const ImportProgress progress = [&](int done, int total) {
        if (done < total && Clock::now() - lastSent < kProgressEvery) return;
        lastSent = Clock::now();
        emit importProgress(done, total);
    };
    result.summary = korimet::importRuns(folder_, sources, tag, cancel, progress);
    // The new runs are in the rows before the summary arrives.
    rescan();
    return result;
}

StoreImportUndone RunStoreWorker::undoImport(const std::string& tag) {
    StoreImportUndone result;
    if (folder_.empty()) {
        result.undone.error = noLibrary();
        return result;
    }
    result.undone = undoLastImport(folder_, tag);
    rescan();
    return result;
}

}  // namespace korimet
