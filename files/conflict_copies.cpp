/*
 * Turns the path of a synchronising tool's conflict copy back into the path it copies. The folder
 * part, up to and including the last slash, is split off, and only the file name is matched: first
 * against the dated device mark, then against the parenthesised "conflicted copy" words. The
 * folder is put back in front of whichever match succeeds.
 */
#include "files/conflict_copies.h"

namespace korimet {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text) {
    for (char c : text)
        if (!isDigit(c)) return false;
    return !text.empty();
}

// Syncthing's ".sync-conflict-YYYYMMDD-HHMMSS-DEVICE", put before the last extension.
std::optional<std::string> withoutSyncConflict(std::string_view folder, std::string_view name) {
    constexpr std::string_view kMark = ".sync-conflict-";
    const auto at = name.find(kMark);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view rest = name.substr(at + kMark.size());
    // Date at 0..7, dash at 8, time at 9..14, dash at 15, device from 16; the 17-byte minimum
    // makes every index read here exist.
    if (rest.size() < 17 || !allDigits(rest.substr(0, 8)) || rest[8] != '-' ||
        !allDigits(rest.substr(9, 6)) || rest[15] != '-')
        return std::nullopt;
    std::size_t end = 16;
    while (end < rest.size() && rest[end] != '.') ++end;
    if (end == 16) return std::nullopt;  // no device
    for (std::size_t i = 16; i < end; ++i) {
        const char c = rest[i];
        if (!isDigit(c) && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z')) return std::nullopt;
    }
    // For "a.sync-conflict-20261210-183012-ABCD123.krt", at is 1 and end is 23, so "a" and ".krt"
    // are joined.
    return std::string(folder) + std::string(name.substr(0, at)) + std::string(rest.substr(end));
}

// Other tools' " (conflicted copy …)" and " (Name's conflicted copy …)", before the extension.
std::optional<std::string> withoutConflictedCopy(std::string_view folder, std::string_view name) {
    constexpr std::string_view kWords = "conflicted copy";
    const auto words = name.find(kWords);
    if (words == std::string_view::npos) return std::nullopt;
    // Everything from the space before the parenthesis to the first closing one after the words is
    // dropped, so "x (conflicted copy 1).krt" gives "x" and ".krt".
    const auto open = name.rfind(" (", words);
    const auto close = name.find(')', words);
    if (open == std::string_view::npos || close == std::string_view::npos) return std::nullopt;
    return std::string(folder) + std::string(name.substr(0, open)) +
           std::string(name.substr(close + 1));
}

}  // namespace

std::optional<std::string> conflictOriginal(std::string_view path) {
    const auto slash = path.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
    const std::string_view name = path.substr(folder.size());
    // The sync mark is tried first; the words are tried only when it does not match.
    if (auto original = withoutSyncConflict(folder, name)) return original;
    return withoutConflictedCopy(folder, name);
}

}  // namespace korimet
