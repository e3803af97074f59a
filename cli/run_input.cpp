/*
 * Reads a run from a named file or from standard input, turns it into a run view with its
 * correction file applied, and reports read and correction problems on standard error. It also
 * turns YYYY-MM-DD days into comparable numbers for option checks, and prints rows as aligned
 * columns. runOf dereferences read.content, so it expects a read that reportRead has accepted.
 */
#include "cli/run_input.h"

#include <unistd.h>

#include <QSettings>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <iostream>

#include "corrections/settings/limit_settings.h"
#include "messages/correction_messages.h"

namespace korimet::cli {

DataFileReadResult readRunFile(const std::string& name, const Texts& texts, MemoField memo) {
    // A pipe or a device named on the command line is read as the user asked.
    if (!isStandardInput(name)) return loadDataFile(name, memo, FileKinds::Any);
    const std::string shownName = texts(Text::StandardInput);
    DataFileReadResult result;
    // As for a file: one byte past the limit is enough to refuse an endless input.
    std::string bytes;
    std::size_t size = 0;
    // Reads in 64 KiB steps, growing the buffer ahead of each read. It stops at end of input or
    // once the size passes the limit; a limit of L stops at L+1 bytes or more.
    while (size <= kMaxDataFileBytes) {
        if (bytes.size() < size + 65536) bytes.resize(size + 65536);
        const ssize_t n = ::read(STDIN_FILENO, bytes.data() + size, bytes.size() - size);
        // A read cut short by a signal is retried, not reported.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error.code = FileErrorCode::CannotRead;
            result.error.path = shownName;
            result.error.systemError = errno;
            return result;
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    if (size > kMaxDataFileBytes) {
        result.error.code = FileErrorCode::TooLarge;
        result.error.path = shownName;
        return result;
    }
    // Drops the unused tail of the last 64 KiB step before parsing.
    bytes.resize(size);
    return readDataFileBytes(bytes, shownName, memo);
}

RunView runOf(const std::string& name, const DataFileReadResult& read, const std::string& prefix,
              const Texts& texts) {
    // Limits come from QSettings on each call, under the names main sets.
    const SuspectLimits limits = readSuspectLimits(QSettings());
    const LapData& downloaded = read.content->data;
    // Standard input has no correction file beside it, so the downloaded laps are viewed as they
    // are.
    if (isStandardInput(name)) return viewRun(downloaded, limits);
    RunViewRead corrected = readRunView(name, downloaded, limits);
    if (corrected.correctionError) {
        std::string message = correctionFileMessage(corrected.correctionError, texts.language());
        // Keeps the message on one line after the prefix.
        std::replace(message.begin(), message.end(), '\n', ' ');
        std::cerr << prefix << message << "\n";
    }
    return std::move(corrected.view);
}

bool reportRead(const DataFileReadResult& read, const std::string& prefix, const Texts& texts) {
    if (!read) {
        std::cerr << prefix << texts.file(read.error) << "\n";
        return false;
    }
    if (read.warning) std::cerr << prefix << texts.file(read.warning) << "\n";
    return true;
}

std::optional<int> dayOf(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto part = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        const char* first = text.data() + at;
        // The number must fill its whole field, so "2026-1a-10" is refused.
        const auto [end, ec] = std::from_chars(first, first + length, value);
        if (ec != std::errc() || end != first + length) return std::nullopt;
        return value;
    };
    const auto year = part(0, 4);
    const auto month = part(5, 2);
    const auto day = part(8, 2);
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1) return std::nullopt;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year and 1900 is not, so "1900-02-29" is refused.
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    const int last = *month == 2 && !leap ? 28 : kDays[*month - 1];
    if (*day > last) return std::nullopt;
    // "2026-12-10" gives 2026*10000 + 12*100 + 10 = 20261210, so numbers order as days do.
    return *year * 10000 + *month * 100 + *day;
}

CLI::Validator dateText(const Texts& t) {
    return CLI::Validator(
        [t](std::string& value) -> std::string {
            // CLI11 takes an empty string as accepted.
            return dayOf(value) ? std::string() : t.with(Text::NotADate, {value});
        },
        "");
}

void printColumns(const std::vector<std::vector<std::string>>& rows) {
    if (rows.empty()) return;
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        // Rows may differ in length, so widths grow to the longest row.
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], displayWidth(row[c]));
    }
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            // Pads each cell but the last to its column's width plus two. A cell of width 2 in a
            // column of width 5 gets 5 spaces.
            if (c + 1 < row.size()) line.append(widths[c] - displayWidth(row[c]) + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    std::cout << out;
}

}  // namespace korimet::cli
