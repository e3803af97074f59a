/*
 * Implements the effect verb. CLI11 fills a shared EffectOptions, and the returned callback hands
 * a copy to runEffect. runEffect picks the library folder (the window's own when no --library is
 * given) and turns the key, car and date bounds into an EffectQuery. It then walks the library's
 * runs, collecting those that carry the key's setting, compares the setting's values, and prints a
 * table or one JSON line. The exit status is 0 with values, 1 with none, and 2 when the library
 * cannot be listed.
 */
#include <QCoreApplication>
#include <QSettings>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/run_input.h"
#include "cli/verbs.h"
#include "commandline/parse_problem.h"
#include "corrections/settings/limit_settings.h"
#include "library/run_library.h"
#include "library/settings/library_folder.h"
#include "library/setup_effect.h"
#include "messages/message_words.h"
#include "runjson/json_out.h"
#include "setup/effect/effect_format.h"

namespace korimet::cli {

namespace {

struct EffectOptions {
    std::string key;
    std::string folder;  // empty: the run library the window keeps
    std::optional<int> car;
    std::string from;  // YYYY-MM-DD, empty for no bound
    std::string to;
    bool json = false;
};

int runEffect(EffectOptions o, const CLI::App& verb, const Texts& t) {
    bool defaultFolder = false;
    if (o.folder.empty()) {
        // An empty folder while --library was counted means the option got an empty value, so it
        // is refused rather than falling back to the window's library.
        if (verb.count("--library") > 0) {
            return wrongArguments(verb, t.with(Text::OptionNeedsValue, {"--library"}));
        }
        // The window's settings store and data location, so both see the same library.
        QCoreApplication::setOrganizationName(QStringLiteral("Korimet"));
        QCoreApplication::setApplicationName(QStringLiteral("Korimet"));
        o.folder = libraryFolder().toStdString();
        defaultFolder = true;
    }
    EffectQuery query;
    query.key = o.key;
    query.car = o.car;
    if (!o.from.empty()) query.from = dayOf(o.from);
    if (!o.to.empty()) query.to = dayOf(o.to);
    const SuspectLimits limits = readSuspectLimits(QSettings());
    const std::string prefix = messagePrefix(verb);
    // The default library is made with the first run kept: before that it holds nothing.
    std::error_code ec;
    // Only the default folder may be absent: a missing one is read as an empty library, not an
    // error. When the existence check itself fails (ec set), the listing still runs and reports
    // its own error.
    const bool notYetMade = defaultFolder && !std::filesystem::exists(o.folder, ec) && !ec;
    std::vector<EffectRun> runs;
    int unreadable = 0;
    FileError error;
    // Entries whose folder listing failed pass whatever the query says, so that failure is not
    // filtered away. Every other entry must match the key, car and dates.
    const auto keep = [&](const LibraryEntry& e) {
        if (e.error && e.error.operation == FileOperation::ListFolder) return true;
        return inEffectQuery(e, query);
    };
    // A run that yields an effect run is collected. One that has the key set but yields none is
    // counted as unreadable, and runs without the key are skipped.
    const auto each = [&](const LibraryEntry& e, const std::string&) {
        if (auto run = effectRunOf(e, query.key, limits)) {
            runs.push_back(std::move(*run));
        } else if (setupValue(e.setup, query.key)) {
            ++unreadable;
        }
    };
    if (!notYetMade && !forEachLibraryRun(o.folder, o.car, error, each, limits, keep)) {
        std::cerr << prefix << t.file(error) << "\n";
        return 2;
    }
    if (unreadable > 0)
        std::cerr << prefix << t.with(Text::EffectUnreadable, {std::to_string(unreadable)}) << "\n";
    // With no runs the values are empty: JSON mode still prints the empty result, then the message
    // below and exit 1 follow.
    const std::vector<ValueEffect> values = compareValues(runs);
    if (o.json) {
        std::cout << jsonLine(effectJson(values)) << "\n";
    } else if (!values.empty()) {
        const Wording words = wordingFor(t.language());
        printColumns(effectTableRows(values, words));
        std::cout << effectFootnote(words) << "\n";
    }
    if (values.empty()) {
        std::cerr << prefix << t.with(Text::EffectNoRuns, {o.key}) << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

// The shared_ptr keeps the options alive after this returns, because the callback captures it.
// CLI11 writes into them while parsing, before the callback runs. A repeated --json throws.
VerbRun effectVerb(CLI::App& verb, const Texts& texts) {
    auto options = std::make_shared<EffectOptions>();
    verb.add_option("KEY", options->key, texts(Text::EffectKey))->required();
    verb.add_option("--car", options->car, texts(Text::RunsCar))
        ->type_name("N")
        ->check(wholeNumberIn(0, 255, texts));
    verb.add_option("--library", options->folder, texts(Text::RunsLibrary))->type_name("DIR");
    verb.add_option("--from", options->from, texts(Text::RunsFrom))
        ->type_name("DATE")
        ->check(dateText(texts));
    verb.add_option("--to", options->to, texts(Text::RunsTo))
        ->type_name("DATE")
        ->check(dateText(texts));
    verb.add_flag("--json", options->json, texts(Text::EffectJson))
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    verb.footer(texts(Text::EffectExit));
    return [options, texts, &verb] { return runEffect(*options, verb, texts); };
}

}  // namespace korimet::cli
