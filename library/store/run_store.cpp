/*
 * Runs the library's file work on one worker thread and keeps the main thread's view of the
 * library. post wraps each request into a numbered job queued to the worker, and the job's result
 * signal comes back through this object. pending_ and the stall timer tell listeners when a job
 * has run too long. open starts a new generation, and listings, changes, progress and car names
 * from an older generation are dropped. files_ keeps one entry per file, entries_ keeps one row
 * per run, and applyChanges keeps the two in step with the worker's change reports.
 */
#include "library/store/run_store.h"

#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <utility>

#include "library/store/run_store_worker.h"

namespace korimet {

// wanted_ is shared with the worker made in startThread, which receives the same pointer.
RunStore::RunStore(QObject* parent)
    : QObject(parent), wanted_(std::make_shared<std::atomic<std::uint64_t>>(0)) {
    // Queued signals across threads carry these types by value, which Qt allows only for
    // registered meta types.
    qRegisterMetaType<korimet::StoreListing>();
    qRegisterMetaType<korimet::StoreChanges>();
    qRegisterMetaType<korimet::StoreRunRead>();
    qRegisterMetaType<korimet::StoreMemoSaved>();
    qRegisterMetaType<korimet::StoreRunKept>();
    qRegisterMetaType<korimet::StoreTrashed>();
    qRegisterMetaType<korimet::StoreVersionsMerged>();
    qRegisterMetaType<korimet::StoreCorrectionsSaved>();
    qRegisterMetaType<korimet::StoreSetupSaved>();
    qRegisterMetaType<korimet::StoreCarNamed>();
    qRegisterMetaType<korimet::CarNamesRead>();
    qRegisterMetaType<korimet::StoreExported>();
    qRegisterMetaType<korimet::StoreImported>();
    qRegisterMetaType<korimet::StoreImportUndone>();
    qRegisterMetaType<korimet::StoreOutputWritten>();
    // One timer serves the whole queue. It starts when a job is posted to an empty queue and
    // restarts when a job ends; on firing, it marks the store stalled once if jobs are still
    // waiting.
    stallTimer_.setSingleShot(true);
    stallTimer_.setInterval(kStallMilliseconds);
    connect(&stallTimer_, &QTimer::timeout, this, [this] {
        if (pending_.empty() || stalled_) return;
        stalled_ = true;
        emit stalledChanged(true);
    });
}

// The thread starts with the first job: a window that never looks at the library starts
// without it.
void RunStore::startThread() {
    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(QStringLiteral("korimet run store"));
    // Made here, then handed to the thread: deleted there when the thread's loop ends.
    worker_ = new RunStoreWorker(wanted_);  // owned by its thread, see deleteLater below
    worker_->moveToThread(thread_.get());
    connect(thread_.get(), &QThread::finished, worker_, &QObject::deleteLater);
    // Each connection crosses threads, so the worker's signals are queued, and the slots and
    // re-emitted signals run on this object's thread.
    connect(worker_, &RunStoreWorker::jobDone, this, &RunStore::jobDone);
    connect(worker_, &RunStoreWorker::listed, this, &RunStore::onListed);
    connect(worker_, &RunStoreWorker::progress, this, &RunStore::onProgress);
    connect(worker_, &RunStoreWorker::changes, this, &RunStore::onChanges);
    connect(worker_, &RunStoreWorker::runRead, this, &RunStore::runRead);
    connect(worker_, &RunStoreWorker::memoSaved, this, &RunStore::memoSaved);
    connect(worker_, &RunStoreWorker::runKept, this, &RunStore::runKept);
    connect(worker_, &RunStoreWorker::trashed, this, &RunStore::trashed);
    connect(worker_, &RunStoreWorker::versionsMerged, this, &RunStore::versionsMerged);
    connect(worker_, &RunStoreWorker::correctionsSaved, this, &RunStore::correctionsSaved);
    connect(worker_, &RunStoreWorker::setupSaved, this, &RunStore::setupSaved);
    connect(worker_, &RunStoreWorker::carNamed, this, &RunStore::carNamed);
    connect(worker_, &RunStoreWorker::carNames, this, &RunStore::onCarNames);
    connect(worker_, &RunStoreWorker::importProgress, this, &RunStore::onImportProgress);
    connect(worker_, &RunStoreWorker::exported, this, &RunStore::exported);
    connect(worker_, &RunStoreWorker::imported, this, &RunStore::imported);
    connect(worker_, &RunStoreWorker::importUndone, this, &RunStore::importUndone);
    connect(worker_, &RunStoreWorker::outputWritten, this, &RunStore::outputWritten);
    thread_->start();
}

RunStore::~RunStore() {
    if (!thread_) return;
    // Behind every job asked for, so that a memo being saved is written before the thread ends.
    QMetaObject::invokeMethod(
        worker_, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
    // A true result means the quit ran, so every job queued before it ran too.
    if (thread_->wait(kQuitWaitMilliseconds)) return;
    // Stuck on a hung mount: quitting never waits for it. The thread cannot be destroyed while
    // it runs, so it is left to end with the process; nothing reaches this object any more.
    disconnect(worker_, nullptr, this, nullptr);
    // pending_ counts only jobs from post; the quit request is not among them.
    std::cerr << "korimet: the run library did not answer; " << pending_.size()
              << " of its jobs were left undone\n";
    static_cast<void>(thread_.release());
}

void RunStore::open(const std::string& folder, const SuspectLimits& limits) {
    // The new generation is set here and in wanted_ before the job is queued, so results for the
    // old folder that arrive meanwhile fail the generation checks.
    folder_ = folder;
    limits_ = limits;
    carNames_ = {};  // the new folder's come with its listing
    const std::uint64_t generation = ++generation_;
    wanted_->store(generation);
    // listing_ stays true until onListed takes this generation's listing, and changes reported
    // meanwhile are dropped.
    listing_ = true;
    emit listingStarted();
    post([folder, limits, generation](RunStoreWorker& worker, std::uint64_t) {
        worker.open(folder, limits, generation);
    });
}

std::uint64_t RunStore::post(std::function<void(RunStoreWorker&, std::uint64_t job)> work) {
    // The thread starts with whichever request comes first.
    if (!thread_) startThread();
    // Job numbers start at 1 and only grow, so none is reused while the store lives.
    const std::uint64_t job = ++nextJob_;
    // The timer is started only for a queue that was empty. While jobs wait, jobDone restarts it,
    // so it times the job now running rather than the whole queue.
    if (pending_.empty()) stallTimer_.start();
    pending_.push_back(job);
    // Queued on the worker's object, the lambda runs on the worker thread in post order. jobDone
    // is emitted after the work and after any result signal the work emitted, so listeners get the
    // answer before the job leaves pending_.
    QMetaObject::invokeMethod(
        worker_,
        [worker = worker_, job, work = std::move(work)] {
            work(*worker, job);
            emit worker->jobDone(job);
        },
        Qt::QueuedConnection);
    return job;
}

void RunStore::jobDone(std::uint64_t job) {
    // Removal is by number, so a job number that is not pending changes nothing.
    pending_.erase(std::remove(pending_.begin(), pending_.end(), job), pending_.end());
    if (pending_.empty()) {
        stallTimer_.stop();
    } else {
        stallTimer_.start();  // the next job has its own time
    }
    // Any finished job shows the thread is answering, so a stall ends here.
    if (stalled_) {
        stalled_ = false;
        emit stalledChanged(false);
    }
}

std::uint64_t RunStore::readRun(const std::string& relativePath) {
    // Arguments are captured by value because the job runs later on another thread. The job number
    // is stamped into the result so the caller can match the answer to the number this call
    // returns.
    return post([relativePath](RunStoreWorker& worker, std::uint64_t job) {
        StoreRunRead result = worker.readRun(relativePath);
        result.job = job;
        emit worker.runRead(result);
    });
}

std::uint64_t RunStore::saveMemo(const std::string& relativePath, const std::string& memo) {
    return post([relativePath, memo](RunStoreWorker& worker, std::uint64_t job) {
        StoreMemoSaved result = worker.saveMemo(relativePath, memo);
        result.job = job;
        emit worker.memoSaved(result);
    });
}

std::uint64_t RunStore::keep(const std::string& folder, const LapData& data, const LocalTime& when,
                             const std::string& tag) {
    // The run's data and time are copied into the job, so the caller may change or drop its own at
    // once.
    return post([folder, data, when, tag](RunStoreWorker& worker, std::uint64_t job) {
        StoreRunKept result = worker.keep(folder, data, when, tag);
        result.job = job;
        emit worker.runKept(result);
    });
}

std::uint64_t RunStore::trash(const std::vector<std::string>& relativePaths) {
    return post([relativePaths](RunStoreWorker& worker, std::uint64_t job) {
        StoreTrashed result = worker.trash(relativePaths);
        result.job = job;
        emit worker.trashed(result);
    });
}

std::uint64_t RunStore::mergeVersions(const std::string& path,
                                      const std::vector<std::string>& versions) {
    return post([path, versions](RunStoreWorker& worker, std::uint64_t job) {
        StoreVersionsMerged result = worker.mergeVersions(path, versions);
        result.job = job;
        emit worker.versionsMerged(result);
    });
}

std::uint64_t RunStore::exportRows(std::vector<LibraryEntry> rows, ExportRequest request) {
    // The by-value rows and request are moved into the job rather than copied again.
    return post([rows = std::move(rows), request = std::move(request)](RunStoreWorker& worker,
                                                                       std::uint64_t job) {
        StoreExported result = worker.exportRows(rows, request);
        result.job = job;
        emit worker.exported(result);
    });
}

std::uint64_t RunStore::saveCorrections(const std::string& runFile, const SeenSteps& seen,
                                        const RunCorrections& corrections) {
    return post([runFile, seen, corrections](RunStoreWorker& worker, std::uint64_t job) {
        StoreCorrectionsSaved result = worker.saveCorrections(runFile, seen, corrections);
        result.job = job;
        emit worker.correctionsSaved(result);
    });
}

std::uint64_t RunStore::replaceCorrections(const std::string& runFile,
                                           const RunCorrections& corrections) {
    return post([runFile, corrections](RunStoreWorker& worker, std::uint64_t job) {
        // The same worker call as saveCorrections with no seen steps, answered on the same
        // correctionsSaved signal.
        StoreCorrectionsSaved result = worker.saveCorrections(runFile, std::nullopt, corrections);
        result.job = job;
        emit worker.correctionsSaved(result);
    });
}

std::uint64_t RunStore::saveSetup(const std::string& runFile, const std::optional<SetupNotes>& seen,
                                  const SetupNotes& notes) {
    return post([runFile, seen, notes](RunStoreWorker& worker, std::uint64_t job) {
        StoreSetupSaved result = worker.saveSetup(runFile, seen, notes);
        result.job = job;
        emit worker.setupSaved(result);
    });
}

std::uint64_t RunStore::nameCar(int car, const std::string& name) {
    return post([car, name](RunStoreWorker& worker, std::uint64_t job) {
        StoreCarNamed result = worker.nameCar(car, name);
        result.job = job;
        emit worker.carNamed(result);
    });
}

void RunStore::onCarNames(std::uint64_t generation, const CarNamesRead& read) {
    // Names read for a folder no longer open are dropped; the current folder's names replace the
    // set that open cleared.
    if (generation != generation_) return;
    carNames_ = read;
    emit carNamesChanged();
}

std::uint64_t RunStore::importRuns(std::vector<std::string> sources,
                                   std::shared_ptr<std::atomic<bool>> cancel, std::string tag) {
    // The lambda holds its own share of the cancel flag, so the flag stays alive until the job is
    // done even if the caller lets go of it. The worker gets the raw pointer.
    return post([sources = std::move(sources), cancel = std::move(cancel), tag = std::move(tag)](
                    RunStoreWorker& worker, std::uint64_t job) {
        StoreImported result = worker.importRuns(sources, cancel.get(), tag);
        result.job = job;
        emit worker.imported(result);
    });
}

std::uint64_t RunStore::undoImport(std::string tag) {
    return post([tag = std::move(tag)](RunStoreWorker& worker, std::uint64_t job) {
        StoreImportUndone result = worker.undoImport(tag);
        result.job = job;
        emit worker.importUndone(result);
    });
}

std::uint64_t RunStore::writeOutput(std::string path, std::string bytes) {
    return post([path = std::move(path), bytes = std::move(bytes)](RunStoreWorker& worker,
                                                                   std::uint64_t job) {
        // Unlike the other jobs, this one writes the file through writeOutputFile rather than
        // through a worker method, and the job number goes straight into the result.
        StoreOutputWritten result{job, path, writeOutputFile(path, bytes)};
        emit worker.outputWritten(result);
    });
}

// An import of thousands of files is one long job: while it reports, the library answers.
void RunStore::onImportProgress(int done, int total) {
    // Each report restarts the timer and ends a stall, so an import counts as stalled only once it
    // stops reporting for kStallMilliseconds.
    if (!pending_.empty()) stallTimer_.start();
    if (stalled_) {
        stalled_ = false;
        emit stalledChanged(false);
    }
    emit importProgress(done, total);
}

void RunStore::onProgress(std::uint64_t generation, int done, int total) {
    // Progress from an older generation's listing is dropped.
    if (generation == generation_) emit listingProgress(done, total);
}

void RunStore::onListed(std::uint64_t generation, const StoreListing& listing) {
    if (generation != generation_) return;
    listing_ = false;
    // The listing's entries are per file; entries_ is the same list folded by oneRowPerRun into
    // one row per run.
    listingError_ = listing.error;
    files_ = listing.entries;
    entries_ = files_;
    oneRowPerRun(entries_);
    emit listed();
}

void RunStore::onChanges(std::uint64_t generation, const StoreChanges& changes) {
    // Changes found before the listing is in are in the listing too.
    if (generation != generation_ || listing_) return;
    // The changes are applied to files_ and entries_, and only the rows that differ are announced.
    emit runsChanged(applyChanges(changes));
}

// The files change one by one; the views see rows, one per run, so a file that became or
// stopped being a version changes the row of its run.
StoreChanges RunStore::applyChanges(const StoreChanges& changes) {
    // Every removed or changed path counts as touched. Example: a row at P lists a version V, and
    // V is removed. The rebuilt row at P lists no version, so P is reported changed rather than
    // removed. A previous row whose path matches no rebuilt row is reported removed.
    std::set<std::string> touched(changes.removed.begin(), changes.removed.end());
    for (const std::string& path : changes.removed) {
        std::erase_if(files_, [&](const LibraryEntry& e) { return e.path == path; });
    }
    for (const LibraryEntry& changed : changes.changed) {
        touched.insert(changed.path);
        // A changed file replaces any entry with its path, or is added if it is new.
        std::erase_if(files_, [&](const LibraryEntry& e) { return e.path == changed.path; });
        files_.push_back(changed);
    }
    std::vector<LibraryEntry> rows = files_;
    oneRowPerRun(rows);
    // Rows are matched by path against the previous entries_. The map holds pointers into
    // entries_, which stays unchanged until it is replaced at the end.
    std::map<std::string, const LibraryEntry*> before;
    for (const LibraryEntry& e : entries_) before.emplace(e.path, &e);
    StoreChanges out;
    for (const LibraryEntry& row : rows) {
        const auto was = before.find(row.path);
        const bool changed =
            was == before.end() || touched.count(row.path) > 0 ||
            was->second->versions != row.versions ||
            std::any_of(row.versions.begin(), row.versions.end(),
                        [&](const std::string& v) { return touched.count(v) > 0; });
        // Matched rows leave the map, so any left over have no row now and are reported removed.
        if (was != before.end()) before.erase(was);
        if (changed) out.changed.push_back(row);
    }
    for (const auto& [path, entry] : before) out.removed.push_back(path);
    entries_ = std::move(rows);
    return out;
}

}  // namespace korimet
