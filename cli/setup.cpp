/*
 * Implements two command-line verbs: one shows or changes a run file's setup notes (KEY=VALUE
 * pairs kept beside the run), the other shows or changes the car names kept in a library folder.
 * setupVerb and carsVerb register their options on a CLI11 subcommand into a shared options struct
 * and return a closure that calls runSetup or runCars once parsing is done. Each run checks every
 * argument first and takes the correction lock only when something will change. It then loads,
 * applies the edits and saves, passing both the loaded and the edited values, and releases the
 * lock before printing text or one JSON line. Exit status is 0 for shown or changed, 1 when
 * nothing changed, and 2 for argument, lock, read or save failures.
 */
#include <QCoreApplication>
#include <algorithm>
#include <charconv>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/run_input.h"
#include "cli/verbs.h"
#include "library/settings/library_folder.h"
#include "messages/setup_messages.h"
#include "runjson/json_out.h"
#include "setup/car_names.h"
#include "setup/setup_file.h"

namespace korimet::cli {

namespace {

// "KEY=VALUE" split at its first "=": none for one without, or without a key.
std::optional<SetupNote> notePair(const std::string& text) {
    const auto equals = text.find('=');
    // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c", "k=" gives key "k" with
    // an empty value, and "=x" or "x" give none.
    if (equals == std::string::npos || equals == 0) return std::nullopt;
    return SetupNote{text.substr(0, equals), text.substr(equals + 1)};
}

// Prints one setup-file error, worded in the run's language, as one line after the verb's prefix
// on standard error.
void sayError(const SetupFileError& error, SetupFileKind kind, const std::string& prefix,
              const Texts& t) {
    std::string message = setupFileMessage(error, kind, t.language());
    // Messages may span lines; each newline becomes a space so every error stays one line after
    // its prefix.
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::cerr << prefix << message << "\n";
}

// Turns a failed lock into a setup-file error with code Busy, the given path and the lock's system
// error, so setupFileMessage words it like any other setup-file error.
SetupFileError busy(const CorrectionFileError& error, const std::string& path) {
    SetupFileError said;
    said.code = SetupFileErrorCode::Busy;
    said.path = path;
    said.systemError = error.systemError;
    return said;
}

nlohmann::ordered_json notesJson(const SetupNotes& notes) {
    // ordered_json keeps the notes in their stored order; keys and values go through
    // utf8WithReplacements before they become JSON strings.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const SetupNote& note : notes.notes)
        object[utf8WithReplacements(note.key)] = utf8WithReplacements(note.value);
    return object;
}

// Filled by CLI11 while parsing: file is the run, notes the raw KEY=VALUE texts, remove the keys
// from repeated --remove options.
struct SetupOptions {
    std::string file;
    std::vector<std::string> notes;
    std::vector<std::string> remove;
    bool json = false;
};

int runSetup(const SetupOptions& o, const CLI::App& verb, const Texts& t) {
    // Notes live beside a file, so '-' is refused before anything is read.
    if (isStandardInput(o.file)) return wrongArguments(verb, t(Text::SetupNotStandardInput));
    std::vector<SetupNote> wanted;
    // Every note is parsed before anything is read or locked; the first malformed one ends the run
    // with status 2.
    for (const std::string& text : o.notes) {
        const std::optional<SetupNote> note = notePair(text);
        if (!note) return wrongArguments(verb, t.with(Text::SetupBadNote, {text}));
        wanted.push_back(*note);
    }
    // Sets are applied before removes further down, so without this check a key both set and
    // removed would silently lose its new value.
    for (const std::string& key : o.remove) {
        if (key.empty()) return wrongArguments(verb, t.with(Text::OptionNeedsValue, {"--remove"}));
        for (const SetupNote& note : wanted)
            if (note.key == key)
                return wrongArguments(verb, t.with(Text::SetupSetAndRemoved, {key}));
    }
    // Only a change takes the lock and writes; with neither notes nor --remove the verb just shows
    // the notes.
    const bool changing = !wanted.empty() || !o.remove.empty();
    const std::string prefix = messagePrefix(verb);
    // Only a run gets notes beside it: a wrong name never leaves a file behind.
    const DataFileReadResult read = readRunFile(o.file, t, MemoField::Skip);
    // An unreadable run ends with status 2 before any lock is taken.
    if (!reportRead(read, prefix, t)) return 2;
    // From reading the notes to writing them no other program may write in between; the run's
    // corrections and notes share one lock.
    std::optional<CorrectionLock> lock;
    // Showing takes no lock; changing holds it across load, edit and save.
    if (changing) {
        CorrectionLockTaken taken = lockCorrections(o.file);
        if (taken.error) {
            // The lock failure is reported against the setup file's path, as that is the file left
            // untouched.
            sayError(busy(taken.error, setupFilePath(o.file)), SetupFileKind::Notes, prefix, t);
            std::cerr << prefix << t(Text::SetupFileLeft) << "\n";
            return 2;
        }
        lock = std::move(taken.lock);
    }
    // Loaded only after the lock is held, so the notes edited below are the ones on disk at save
    // time.
    const SetupFileRead loaded = loadSetupNotes(o.file);
    if (loaded.error) {
        sayError(loaded.error, SetupFileKind::Notes, prefix, t);
        // A file this version cannot read may hold a later version's notes: never replaced.
        if (changing) std::cerr << prefix << t(Text::SetupFileLeft) << "\n";
        return 2;
    }
    // A copy is edited so that loaded.notes still holds the state read from disk for the save.
    SetupNotes notes = loaded.notes;
    if (changing) {
        bool changed = false;
        for (const SetupNote& note : wanted)
            changed = setSetupNote(notes, note.key, note.value) || changed;
        // Same order as for the sets: every removal runs, and a key with no note leaves changed as
        // it was.
        for (const std::string& key : o.remove) changed = removeSetupNote(notes, key) || changed;
        // Looking at carried notes and giving one again confirms them.
        if (notes.carried) {
            notes.carried = false;
            changed = true;
        }
        if (!changed) {
            std::cerr << prefix << t(Text::SetupNothingToChange) << "\n";
            return 1;
        }
        // The save gets the held lock, the loaded notes and the edited ones; on failure the file
        // is reported as left unchanged.
        if (const SetupFileError saved = saveSetupNotesOver(*lock, o.file, loaded.notes, notes)) {
            sayError(saved, SetupFileKind::Notes, prefix, t);
            std::cerr << prefix << t(Text::SetupFileLeft) << "\n";
            return 2;
        }
    }
    // The lock is released before printing, so slow output never keeps other writers waiting.
    lock.reset();
    // JSON output is one object: the path, the notes as an object, and whether they are still
    // carried.
    if (o.json) {
        nlohmann::ordered_json j;
        putName(j, "path", o.file);
        j["setup"] = notesJson(notes);
        j["setupCarried"] = notes.carried;
        std::cout << jsonLine(j) << "\n";
        return 0;
    }
    std::string out;
    for (const SetupNote& note : notes.notes) {
        out += escapeSetupText(note.key, true);
        // An empty value prints as "key =" with no trailing space; keys and values are escaped
        // with different flags.
        out += note.value.empty() ? " =" : " = " + escapeSetupText(note.value, false);
        out += "\n";
    }
    if (notes.notes.empty()) out += std::string(t(Text::SetupNone)) + "\n";
    if (notes.carried) out += std::string(t(Text::SetupCarried)) + "\n";
    std::cout << out;
    return 0;
}

// Filled by CLI11: folder from --library, names the raw N=NAME texts from repeated --name options.
struct CarsOptions {
    std::string folder;
    std::vector<std::string> names;
    bool json = false;
};

// "N=NAME" with N from 0 to 255.
std::optional<std::pair<int, std::string>> carPair(const std::string& text) {
    // For "12=Red" this gives (12, "Red"); "7=" gives (7, "") which takes a name away; "12a=x"
    // fails because from_chars stops before '=', and "-1=x" fails the range check.
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) return std::nullopt;
    int car = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + equals, car);
    if (ec != std::errc{} || end != text.data() + equals || car < 0 || car > kMaxCarNumber ||
        text.front() == '+')
        return std::nullopt;
    return std::pair{car, text.substr(equals + 1)};
}

// Options come by value because the default library folder is written into them.
int runCars(CarsOptions o, const CLI::App& verb, const Texts& t) {
    // A --library given with an empty value is an argument error; with no --library at all the
    // folder comes from libraryFolder, asked after the application's organisation and name are
    // set.
    if (o.folder.empty()) {
        if (verb.count("--library") > 0)
            return wrongArguments(verb, t.with(Text::OptionNeedsValue, {"--library"}));
        QCoreApplication::setOrganizationName(QStringLiteral("Korimet"));
        QCoreApplication::setApplicationName(QStringLiteral("Korimet"));
        o.folder = libraryFolder().toStdString();
    }
    std::vector<std::pair<int, std::string>> wanted;
    // All names are parsed before any file is touched; the first bad one ends with status 2.
    for (const std::string& text : o.names) {
        const auto pair = carPair(text);
        if (!pair) return wrongArguments(verb, t.with(Text::CarsBadName, {text}));
        wanted.push_back(*pair);
    }
    const std::string prefix = messagePrefix(verb);
    const std::string path = carNamesPath(o.folder);
    std::optional<CorrectionLock> lock;
    // Only naming takes the lock, on the car names file's path; listing takes none.
    if (!wanted.empty()) {
        CorrectionLockTaken taken = lockCorrections(path);
        if (taken.error) {
            sayError(busy(taken.error, path), SetupFileKind::CarNames, prefix, t);
            std::cerr << prefix << t(Text::CarsFileLeft) << "\n";
            return 2;
        }
        lock = std::move(taken.lock);
    }
    const CarNamesRead read = loadCarNames(o.folder);
    // Errors reading the copies are reported but do not stop the verb.
    for (const SetupFileError& error : read.copyErrors)
        sayError(error, SetupFileKind::CarNames, prefix, t);
    if (!read.fromCopy.empty()) {
        std::string copies;
        // Joins the copies' names with ", ", giving "a, b" for two copies.
        for (const std::string& copy : read.copies) copies += (copies.empty() ? "" : ", ") + copy;
        std::cerr << prefix << t.with(Text::CarsFromCopy, {copies}) << "\n";
    }
    // When only listing, an unreadable file still lets the names that were read be printed, and
    // the exit status becomes 2 at the end.
    if (read.error) {
        sayError(read.error, SetupFileKind::CarNames, prefix, t);
        // A file this version cannot read may hold a later version's names: never replaced.
        if (!wanted.empty()) {
            std::cerr << prefix << t(Text::CarsFileLeft) << "\n";
            return 2;
        }
    }
    CarNames names = read.names;
    if (!wanted.empty()) {
        bool changed = false;
        // setCarName is called before "|| changed" so every requested name is applied.
        for (const auto& [car, name] : wanted) changed = setCarName(names, car, name) || changed;
        // The copies' names go into the file of the name, which then holds every name.
        if (!changed && read.fromCopy.empty()) {
            std::cerr << prefix << t(Text::CarsNothingToChange) << "\n";
            return 1;
        }
        // The save gets the lock and the names the file itself held, next to the edited set.
        if (const SetupFileError saved = saveCarNamesOver(*lock, o.folder, read.fileNames, names)) {
            sayError(saved, SetupFileKind::CarNames, prefix, t);
            std::cerr << prefix << t(Text::CarsFileLeft) << "\n";
            return 2;
        }
    }
    lock.reset();
    if (o.json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        // Cars with an empty name are left out of both outputs.
        for (const auto& [car, name] : names.names) {
            if (name.empty()) continue;
            list.push_back({{"carId", car}, {"name", utf8WithReplacements(name)}});
        }
        std::cout << jsonLine(list) << "\n";
    } else {
        std::string out;
        for (const auto& [car, name] : names.names)
            if (!name.empty())
                out += std::to_string(car) + "  " + escapeSetupText(name, false) + "\n";
        if (out.empty()) out = std::string(t(Text::CarsNone)) + "\n";
        std::cout << out;
    }
    // With names requested, a read error already returned 2 above, so this only covers listing.
    return read.error && wanted.empty() ? 2 : 0;
}

}  // namespace

VerbRun setupVerb(CLI::App& verb, const Texts& texts) {
    // Options sit in a shared_ptr so the returned closure keeps them alive; CLI11 writes into them
    // while parsing.
    auto options = std::make_shared<SetupOptions>();
    // One value an occurrence, so that the notes after it stay notes.
    verb.add_option("--remove", options->remove, texts(Text::SetupRemove))
        ->type_name("KEY")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    verb.add_flag("--json", options->json, texts(Text::SetupJson))
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    verb.add_option("FILE.krt", options->file, texts(Text::SetupFile))->required();
    verb.add_option("KEY=VALUE", options->notes, texts(Text::SetupNotes));
    verb.footer(texts(Text::SetupExit));
    // The closure captures verb by reference, so the subcommand must outlive it.
    return [options, texts, &verb] { return runSetup(*options, verb, texts); };
}

VerbRun carsVerb(CLI::App& verb, const Texts& texts) {
    // Kept alive by the closure, as in setupVerb.
    auto options = std::make_shared<CarsOptions>();
    verb.add_option("--library", options->folder, texts(Text::CarsLibrary))->type_name("DIR");
    verb.add_option("--name", options->names, texts(Text::CarsName))
        ->type_name("N=NAME")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    verb.add_flag("--json", options->json, texts(Text::CarsJson))
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    verb.footer(texts(Text::CarsExit));
    // Options are passed by copy into runCars, which may fill in the folder.
    return [options, texts, &verb] { return runCars(*options, verb, texts); };
}

}  // namespace korimet::cli
