// Importing a season of runs kept elsewhere into the run library, and taking the last import
// back. The work is the core's (library/import); this says what it did.

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "cli/verbs.h"
#include "library/import/run_import.h"
#include "library/settings/library_folder.h"
#include "runjson/json_out.h"

namespace korimet::cli {

namespace {

// Either folders or undo is expected. runImportVerb refuses both together and neither.
struct ImportOptions {
    std::vector<std::string> folders;
    std::string library;  // empty: the run library the window keeps
    bool undo = false;
    bool json = false;
};

// Ctrl+C and SIGTERM stop the import between files, so that what was imported is summed up
// and can be taken back; a second one ends the tool at once, as it would have without this.
class StopOnSignal {
  public:
    // The signals are blocked in the calling thread, with the old mask saved, and are then read
    // from a signalfd by the waiter thread. If a step fails, the constructor returns early and the
    // destructor closes only what was opened.
    explicit StopOnSignal(std::atomic<bool>& stop) {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        if (::pthread_sigmask(SIG_BLOCK, &signals_, &before_) != 0) return;
        blocked_ = true;
        signalFd_ = ::signalfd(-1, &signals_, SFD_CLOEXEC);
        if (signalFd_ < 0 || ::pipe2(wake_, O_CLOEXEC) != 0) return;
        // The waiter sets stop on the first signal; the import checks that flag between files.
        waiter_ = std::thread([this, &stop] { wait(stop); });
    }
    // Waking the waiter comes first, then the join, and only then are its descriptors closed, so
    // the thread never polls a closed descriptor. The mask is restored last, and a signal still
    // pending then is delivered under the old disposition.
    ~StopOnSignal() {
        // The pipe's other end closed wakes the waiter.
        if (wake_[1] >= 0) ::close(wake_[1]);
        if (waiter_.joinable()) waiter_.join();
        for (const int fd : {signalFd_, wake_[0]}) {
            if (fd >= 0) ::close(fd);
        }
        if (blocked_) ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

  private:
    // watched[1] is the wake pipe: any event on it, data or hang-up, ends the thread. A failed
    // poll, such as one interrupted by a signal, is simply retried, and a short read of the
    // signalfd is skipped.
    void wait(std::atomic<bool>& stop) {
        pollfd watched[] = {{signalFd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        for (;;) {
            if (::poll(watched, 2, -1) < 0) continue;
            if (watched[1].revents != 0) return;
            signalfd_siginfo info{};
            if (::read(signalFd_, &info, sizeof info) != static_cast<ssize_t>(sizeof info))
                continue;
            // exchange returns the previous value. On the first signal it is false, so stop is
            // only set. On the second it is true, and the signal is raised again with its default
            // effect.
            if (!stop.exchange(true)) continue;
            // The second: the signal's own way out, from this thread, which lets it through.
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, static_cast<int>(info.ssi_signo));
            ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
            ::raise(static_cast<int>(info.ssi_signo));
        }
    }

    sigset_t signals_{};
    sigset_t before_{};
    bool blocked_ = false;
    int signalFd_ = -1;
    int wake_[2] = {-1, -1};
    std::thread waiter_;
};

// File messages may span lines. Every message printed after the prefix is made one line, so each
// problem stays on a single stderr line.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Each path becomes an object with a "path" member; no paths give an empty array.
nlohmann::ordered_json pathsJson(const std::vector<std::string>& paths) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const std::string& path : paths) {
        nlohmann::ordered_json item;
        putName(item, "path", path);
        list.push_back(item);
    }
    return list;
}

// JSON is one line with the counts and each unreadable file's path and error code name. Text gives
// ImportDone with five numbers (imported, duplicates, versions, unreadable, guessed dates), then
// one line per unreadable file.
void printSummary(const ImportSummary& s, bool json, const Texts& t) {
    if (json) {
        nlohmann::ordered_json j;
        j["imported"] = s.imported;
        j["duplicates"] = s.duplicates;
        j["versions"] = s.versions;
        nlohmann::ordered_json unreadable = nlohmann::ordered_json::array();
        for (const FileError& e : s.unreadable) {
            nlohmann::ordered_json item;
            putName(item, "path", e.path);
            item["errorCode"] = std::string(fileErrorCodeName(e.code));
            unreadable.push_back(item);
        }
        j["unreadable"] = unreadable;
        j["guessedDates"] = s.guessedDates;
        std::cout << jsonLine(j) << "\n";
        return;
    }
    std::string out =
        t.with(Text::ImportDone, {std::to_string(s.imported), std::to_string(s.duplicates),
                                  std::to_string(s.versions), std::to_string(s.unreadable.size()),
                                  std::to_string(s.guessedDates)}) +
        "\n";
    for (const FileError& e : s.unreadable)
        out += t(Text::RunsUnreadable) + oneLine(t.file(e)) + "\n";
    std::cout << out;
}

int runImport(const ImportOptions& o, const std::string& library, const std::string& tag,
              const std::string& prefix, const Texts& t) {
    std::atomic<bool> stop = false;
    ImportSummary summary;
    {
        // The handler lives only while importRuns works. Once the summary is printed, Ctrl+C ends
        // the tool the usual way again.
        const StopOnSignal stopOnSignal(stop);
        summary = importRuns(library, o.folders, tag, &stop);
    }
    // Nothing was looked at: a folder that cannot be used is the whole answer.
    if (summary.error && summary.filesDone == 0 && summary.imported == 0 && summary.versions == 0) {
        std::cerr << prefix << oneLine(t.file(summary.error)) << "\n";
        return 2;
    }
    printSummary(summary, o.json, t);
    for (const FileError& e : summary.correctionsNotCopied)
        std::cerr << prefix << t(Text::ImportCorrectionsLeft) << oneLine(t.file(e)) << "\n";
    // An error after some work comes after the summary and wins over a stop: exit 2, and what was
    // kept stays in the library.
    if (summary.error) {
        std::cerr << prefix << oneLine(t.file(summary.error)) << "\n"
                  << prefix << t(Text::ImportKeptSoFar) << "\n";
        return 2;
    }
    if (summary.cancelled) {
        std::cerr << prefix
                  << t.with(Text::ImportStopped,
                            {std::to_string(summary.filesDone), std::to_string(summary.filesFound)})
                  << "\n"
                  << prefix << t(Text::ImportKeptSoFar) << "\n";
        return 1;
    }
    // Exit 0 needs every file read; unreadable files alone give 1, as a stop does.
    return summary.unreadable.empty() ? 0 : 1;
}

int runUndo(const ImportOptions& o, const std::string& library, const std::string& tag,
            const std::string& prefix, const Texts& t) {
    const ImportUndone undone = undoLastImport(library, tag);
    // An error with no import record found is the whole answer.
    if (undone.error && !undone.recorded) {
        std::cerr << prefix << oneLine(t.file(undone.error)) << "\n";
        return 2;
    }
    // The record named by importRecordName(tag) is refused with exit 2; its path is shown with
    // replacement characters for bytes that are not UTF-8.
    if (undone.foreignRecord) {
        std::cerr << prefix
                  << t.with(Text::UndoForeignRecord,
                            {utf8WithReplacements(library + "/" + importRecordName(tag))})
                  << "\n";
        return 2;
    }
    // JSON lists moved, missing and failed paths even when nothing was recorded. Text reports
    // UndoDone only with a record.
    if (o.json) {
        nlohmann::ordered_json j;
        j["moved"] = pathsJson(undone.moved);
        j["missing"] = pathsJson(undone.missing);
        j["failed"] = pathsJson(undone.failed);
        std::cout << jsonLine(j) << "\n";
    } else if (undone.recorded) {
        std::cout << t.with(Text::UndoDone, {std::to_string(undone.moved.size())}) << "\n";
    }
    if (!undone.recorded) {
        std::cerr << prefix << t(Text::UndoNothing) << "\n";
        return 1;
    }
    for (const std::string& path : undone.missing)
        std::cerr << prefix << t.with(Text::UndoMissing, {utf8WithReplacements(path)}) << "\n";
    for (const std::string& path : undone.failed)
        std::cerr << prefix << t.with(Text::UndoFailed, {utf8WithReplacements(path)}) << "\n";
    if (undone.error) std::cerr << prefix << oneLine(t.file(undone.error)) << "\n";
    // Files already missing still allow exit 0. Only a failed move or an error gives 2.
    return undone.failed.empty() && !undone.error ? 0 : 2;
}

// The arguments are checked before the library folder is resolved. Import and undo use the same
// machineTag, so undo reads the record named for this installation's tag.
int runImportVerb(ImportOptions o, const CLI::App& verb, const Texts& t) {
    if (o.undo && !o.folders.empty())
        return wrongArguments(verb, t(Text::ImportUndoTakesNoFolders));
    if (!o.undo && o.folders.empty()) return wrongArguments(verb, t(Text::ImportNoFolders));
    if (o.library.empty() && verb.count("--library") > 0)
        return wrongArguments(verb, t.with(Text::OptionNeedsValue, {"--library"}));
    // The window's library and this installation's tag, as listen keeps runs.
    const std::string library = o.library.empty() ? libraryFolder().toStdString() : o.library;
    const std::string tag = machineTag();
    const std::string prefix = messagePrefix(verb);
    const int status =
        o.undo ? runUndo(o, library, tag, prefix, t) : runImport(o, library, tag, prefix, t);
    std::cout.flush();
    return status;
}

}  // namespace

// DIR takes any number of folders. --undo and --json throw when given twice.
VerbRun importVerb(CLI::App& verb, const Texts& texts) {
    auto options = std::make_shared<ImportOptions>();
    verb.add_option("DIR", options->folders, texts(Text::ImportFolders));
    verb.add_option("--library", options->library, texts(Text::RunsLibrary))->type_name("DIR");
    verb.add_flag("--undo", options->undo, texts(Text::ImportUndo))
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    verb.add_flag("--json", options->json, texts(Text::ImportJson))
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    verb.footer(texts(Text::ImportExit));
    return [options, texts, &verb] { return runImportVerb(*options, verb, texts); };
}

}  // namespace korimet::cli
