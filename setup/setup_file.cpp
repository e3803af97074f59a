/*
 * Reads and writes a run's setup notes. The file holds a version line, an optional carried line
 * and key = value lines, escaped so that any text fits on a line. escapeSetupText and
 * unescapeSetupText are the pair every line passes through. setupTextLines, checkVersionLine and
 * parseNoteLine split and check a file for parseSetupFile, and setupFileBytes writes the same form
 * for saveSetupNotes. saveSetupNotesOver rereads the file and writes only while it still holds
 * what the caller saw. The rest edits and compares SetupNotes in memory.
 */
#include "setup/setup_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <set>
#include <utility>

#include "files/durable_write.h"
#include "files/small_file.h"
#include "files/utf8_check.h"

namespace korimet {

namespace {

constexpr std::string_view kMagic = "korimet-setup";
constexpr std::string_view kCarried = "carried";

SetupFileError failure(SetupFileErrorCode code, std::string_view path, int line = 0,
                       int systemError = 0, std::string detail = {}) {
    return {code, std::string(path), line, systemError, std::move(detail)};
}

// ASCII bytes pass one at a time. Any other byte must begin a whole UTF-8 character, and a length
// of 0 from utf8CharacterLength marks one that does not.
bool wellFormedText(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = utf8CharacterLength(bytes.substr(i));
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// Gives -1 for anything but a hex digit; both cases of letter are accepted.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only spaces and tabs are trimmed. A space that matters at either end is written as \s by
// escapeSetupText and so survives.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Where the first `=` that no `\` escapes is.
std::size_t separatorIn(std::string_view line) {
    // The byte after a backslash is skipped. In a\=b = c the escaped = is passed over and 5 is
    // returned.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == '=') {
            return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<std::string> readSetupTextFile(const std::string& path, std::size_t maxBytes,
                                             bool& missing, SetupFileError& error) {
    // missing is set only for a file that does not exist, which is not an error. error is left
    // alone when the bytes are read.
    missing = false;
    SmallFileRead read = readSmallFile(path, maxBytes, FileKinds::RegularOnly);
    if (read.bytes) return std::move(read.bytes);
    switch (read.problem) {
        case SmallFileProblem::CannotOpen:
            if (read.systemError == ENOENT) {
                missing = true;
            } else if (read.systemError == EISDIR) {
                error = failure(SetupFileErrorCode::NotAFile, path);
            } else {
                error = failure(SetupFileErrorCode::CannotOpen, path, 0, read.systemError);
            }
            break;
        case SmallFileProblem::NotAFile:
            error = failure(SetupFileErrorCode::NotAFile, path);
            break;
        case SmallFileProblem::CannotRead:
            error = failure(SetupFileErrorCode::CannotRead, path, 0, read.systemError);
            break;
        case SmallFileProblem::TooLarge:
        // A result of None that carries no bytes is also reported as TooLarge.
        case SmallFileProblem::None:
            error = failure(SetupFileErrorCode::TooLarge, path);
            break;
    }
    return std::nullopt;
}

std::string_view setupFileErrorName(SetupFileErrorCode code) {
    switch (code) {
        case SetupFileErrorCode::None:
            return "none";
        case SetupFileErrorCode::CannotOpen:
            return "cannotOpen";
        case SetupFileErrorCode::CannotRead:
            return "cannotRead";
        case SetupFileErrorCode::NotAFile:
            return "notAFile";
        case SetupFileErrorCode::TooLarge:
            return "tooLarge";
        case SetupFileErrorCode::NotSetup:
            return "notSetup";
        case SetupFileErrorCode::LaterVersion:
            return "laterVersion";
        case SetupFileErrorCode::BadLine:
            return "badLine";
        case SetupFileErrorCode::NotText:
            return "notText";
        case SetupFileErrorCode::EmptyKey:
            return "emptyKey";
        case SetupFileErrorCode::RepeatedKey:
            return "repeatedKey";
        case SetupFileErrorCode::CannotSave:
            return "cannotSave";
        case SetupFileErrorCode::CannotRemove:
            return "cannotRemove";
        case SetupFileErrorCode::NotReplaced:
            return "notReplaced";
        case SetupFileErrorCode::Busy:
            return "busy";
        case SetupFileErrorCode::Changed:
            return "changed";
        case SetupFileErrorCode::NotCarNames:
            return "notCarNames";
        case SetupFileErrorCode::BadCar:
            return "badCar";
    }
    // A value outside the enumerators is named none.
    return "none";
}

std::string setupFilePath(const std::string& runPath) {
    return runPath + std::string(kSetupFileSuffix);
}

std::optional<std::string> runOfSetupFile(std::string_view path) {
    if (!path.ends_with(kSetupFileSuffix)) return std::nullopt;
    path.remove_suffix(kSetupFileSuffix.size());
    // The run must be a .krt file with a name before the extension. The size test comes first so
    // that path[size - 5] is in range. x.krt followed by the suffix gives x.krt, while .krt or
    // dir/.krt give none.
    if (!path.ends_with(".krt") || path.size() == 4 || path[path.size() - 5] == '/')
        return std::nullopt;
    return std::string(path);
}

std::string escapeSetupText(std::string_view text, bool key) {
    // Bytes of 0x80 and above are copied when they start a whole UTF-8 character and written as
    // \xHH otherwise.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        const auto hex = [&] {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        };
        if (byte >= 0x80) {
            const std::size_t length = utf8CharacterLength(text.substr(i));
            if (length == 0) {
                hex();
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '=' && key) {
            out += "\\=";
        } else if (c == ' ' && (i == 0 || i + 1 == text.size())) {
            out += "\\s";
        } else if (byte < 0x20 || byte == 0x7F) {
            hex();
        } else {
            out += c;
        }
        ++i;
    }
    return out;
}

// Gives none for a backslash at the end, an unknown escape, or \x without two hex digits. \xHH may
// give any byte, which undoes the hex that escapeSetupText writes for broken UTF-8.
std::optional<std::string> unescapeSetupText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case '=':
                out += '=';
                break;
            case 's':
                out += ' ';
                break;
            case 'x': {
                // \x needs two more characters, so i + 2 must still be inside the text.
                if (i + 2 >= text.size()) return std::nullopt;
                const int high = hexDigit(text[i + 1]);
                const int low = hexDigit(text[i + 2]);
                if (high < 0 || low < 0) return std::nullopt;
                out += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return out;
}

std::string setupFileBytes(const SetupNotes& notes) {
    // The version line comes first, then carried when set, then one line per note in the notes'
    // order.
    std::string bytes = std::string(kMagic) + " " + std::to_string(kSetupFileVersion) + "\n";
    if (notes.carried) bytes += std::string(kCarried) + "\n";
    for (const SetupNote& note : notes.notes) {
        bytes += escapeSetupText(note.key, true);
        // An empty value is written as "key =" with no trailing space.
        bytes += note.value.empty() ? " =" : " = " + escapeSetupText(note.value, false);
        bytes += "\n";
    }
    return bytes;
}

SetupFileError checkSetupNotes(const SetupNotes& notes) {
    std::set<std::string_view> keys;
    for (const SetupNote& note : notes.notes) {
        // The path is empty here, and saveSetupNotes fills it in. The first empty or repeated key
        // found is reported, and a repeated one carries the key as its detail.
        if (note.key.empty()) return failure(SetupFileErrorCode::EmptyKey, {});
        if (!keys.insert(note.key).second)
            return failure(SetupFileErrorCode::RepeatedKey, {}, 0, 0, note.key);
    }
    return {};
}

std::vector<std::string_view> setupTextLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    // A final line without LF is kept. A final LF adds no empty line after it, and empty bytes
    // give no lines.
    for (std::size_t start = 0; start < bytes.size();) {
        auto end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        // Written with LF; an editor's CRLF is read as LF (a CR of the text is escaped).
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

SetupFileError checkVersionLine(std::string_view header, std::string_view magic, int version,
                                SetupFileErrorCode notThis, std::string_view path) {
    // A UTF-8 byte order mark that an editor put before the magic is skipped.
    if (header.starts_with("\xEF\xBB\xBF")) header.remove_prefix(3);
    const auto space = header.find(' ');
    if (space == std::string_view::npos || header.substr(0, space) != magic)
        return failure(notThis, path, 1);
    const std::string_view text = header.substr(space + 1);
    int given = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), given);
    // After the magic and one space only a whole positive decimal is accepted. A second space, a
    // sign, trailing text or 0 each give BadLine.
    if (text.empty() || text.front() == '+' || ec != std::errc{} ||
        end != text.data() + text.size() || given < 1)
        return failure(SetupFileErrorCode::BadLine, path, 1);
    // A file from a newer program is refused, with its version as the detail: korimet-setup 2 read
    // where the version is 1 gives LaterVersion.
    if (given > version)
        return failure(SetupFileErrorCode::LaterVersion, path, 1, 0, std::string(text));
    return {};
}

SetupFileErrorCode parseNoteLine(std::string_view line, std::string& key, std::string& value) {
    // The whole raw line must be UTF-8 before anything is unescaped.
    if (!wellFormedText(line)) return SetupFileErrorCode::NotText;
    const std::size_t separator = separatorIn(line);
    if (separator == std::string_view::npos) return SetupFileErrorCode::BadLine;
    // Each side is trimmed before unescaping, so escaped spaces stay and the spaces around = go.
    auto keyText = unescapeSetupText(trimmed(line.substr(0, separator)));
    auto valueText = unescapeSetupText(trimmed(line.substr(separator + 1)));
    if (!keyText || !valueText) return SetupFileErrorCode::BadLine;
    key = std::move(*keyText);
    value = std::move(*valueText);
    return SetupFileErrorCode::None;
}

SetupFileRead parseSetupFile(std::string_view bytes, std::string_view path) {
    SetupFileRead read;
    // fileFound is true from here on, even when the content is refused.
    read.fileFound = true;
    const std::vector<std::string_view> lines = setupTextLines(bytes);
    // fail drops any notes already read, so a bad file yields an error and no notes, never part of
    // them.
    const auto fail = [&](SetupFileErrorCode code, int line, std::string detail = {}) {
        read.notes = {};
        read.error = failure(code, path, line, 0, std::move(detail));
        return read;
    };
    if (SetupFileError header =
            checkVersionLine(lines.empty() ? std::string_view() : lines[0], kMagic,
                             kSetupFileVersion, SetupFileErrorCode::NotSetup, path)) {
        read.error = std::move(header);
        return read;
    }
    std::set<std::string> keys;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        const std::string_view line = lines[i];
        // Blank lines are skipped anywhere. carried counts only as the second line; anywhere else
        // it is a note line without = and so gives BadLine.
        if (trimmed(line).empty()) continue;
        if (i == 1 && trimmed(line) == kCarried) {
            read.notes.carried = true;
            continue;
        }
        SetupNote note;
        if (const SetupFileErrorCode problem = parseNoteLine(line, note.key, note.value);
            problem != SetupFileErrorCode::None)
            return fail(problem, lineNumber);
        if (note.key.empty()) return fail(SetupFileErrorCode::EmptyKey, lineNumber);
        if (!keys.insert(note.key).second)
            return fail(SetupFileErrorCode::RepeatedKey, lineNumber, note.key);
        read.notes.notes.push_back(std::move(note));
    }
    return read;
}

SetupFileRead loadSetupNotes(const std::string& runPath) {
    return loadSetupNotesFrom(setupFilePath(runPath));
}

SetupFileRead loadSetupNotesFrom(const std::string& setupPath) {
    SetupFileRead result;
    bool missing = false;
    const auto bytes = readSetupTextFile(setupPath, kMaxSetupFileBytes, missing, result.error);
    // A missing file returns with no error and no notes, and a read failure returns with its
    // error.
    if (!bytes) return result;
    return parseSetupFile(*bytes, setupPath);
}

SetupFileError saveSetupNotes(const std::string& runPath, const SetupNotes& notes) {
    const auto path = setupFilePath(runPath);
    // Invalid notes are refused before the file is touched, with the setup file's path added.
    if (SetupFileError invalid = checkSetupNotes(notes)) {
        invalid.path = path;
        return invalid;
    }
    // Anything at the path other than a regular file or nothing, such as a folder, is left alone
    // as NotReplaced.
    if (const FileKind kind = fileKindAt(path);
        kind != FileKind::Missing && kind != FileKind::Regular)
        return failure(SetupFileErrorCode::NotReplaced, path);
    // Empty notes remove the file instead of writing a version line alone, and a file already gone
    // counts as done.
    if (notes.empty()) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            return failure(SetupFileErrorCode::CannotRemove, path, 0, errno);
        return {};
    }
    // NotAFile from the write is reported as NotReplaced, like the check above.
    const auto written = writeFileDurably(path, setupFileBytes(notes), ExistingFile::Replace);
    if (written.status == DurableWrite::Status::NotAFile)
        return failure(SetupFileErrorCode::NotReplaced, path);
    if (!written) return failure(SetupFileErrorCode::CannotSave, path, 0, written.error);
    return {};
}

// The lock stands for the caller holding it and is not used here.
SetupFileError saveSetupNotesOver(const CorrectionLock& /*held*/, const std::string& runPath,
                                  const std::optional<SetupNotes>& seen, const SetupNotes& notes) {
    const auto path = setupFilePath(runPath);
    SetupFileError readError;
    bool missing = false;
    const auto bytes = readSetupTextFile(path, kMaxSetupFileBytes, missing, readError);
    std::optional<SetupNotes> now;
    if (bytes) {
        SetupFileRead parsed = parseSetupFile(*bytes, path);
        // A file that reads but does not parse leaves now unset, which matches a seen of nullopt.
        if (!parsed.error) now = std::move(parsed.notes);
    } else if (missing) {
        // No file is taken as empty notes, so a caller that saw empty notes matches.
        now.emplace();
    } else if (seen) {
        // Not a change by another program: the file cannot be read, and that is the news.
        return readError;
    }
    // seen {a = 1} against a file now holding {a = 2} gives Changed, and nothing is written. An
    // unparsable or unreadable file against a seen of nullopt matches, and the save goes ahead.
    if (now != seen) return failure(SetupFileErrorCode::Changed, path);
    return saveSetupNotes(runPath, notes);
}

// The first note with the key wins; parsed and checked notes have no repeats.
std::optional<std::string> setupValue(const SetupNotes& notes, std::string_view key) {
    for (const SetupNote& note : notes.notes)
        if (note.key == key) return note.value;
    return std::nullopt;
}

bool setSetupNote(SetupNotes& notes, std::string_view key, std::string_view value) {
    const auto found = std::find_if(notes.notes.begin(), notes.notes.end(),
                                    [&](const SetupNote& n) { return n.key == key; });
    // A new key goes at the end. Setting the same value again changes nothing and returns false
    // with carried kept.
    if (found == notes.notes.end()) {
        notes.notes.push_back({std::string(key), std::string(value)});
    } else if (found->value == value) {
        return false;
    } else {
        found->value = value;
    }
    // Any change clears carried.
    notes.carried = false;
    return true;
}

bool removeSetupNote(SetupNotes& notes, std::string_view key) {
    const auto before = notes.notes.size();
    std::erase_if(notes.notes, [&](const SetupNote& n) { return n.key == key; });
    // Removing a key that is not there changes nothing, carried included.
    if (notes.notes.size() == before) return false;
    notes.carried = false;
    return true;
}

// Lists a's notes in their order, each with b's value or none, and then b's keys missing from a. a
// {x = 1, y = 2} and b {y = 3, z = 4} give x 1 against none, y 2 against 3, and z none against 4.
std::vector<SetupDifference> setupDifferences(const SetupNotes& a, const SetupNotes& b) {
    std::vector<SetupDifference> differences;
    for (const SetupNote& note : a.notes) {
        std::optional<std::string> other = setupValue(b, note.key);
        if (other != note.value) differences.push_back({note.key, note.value, std::move(other)});
    }
    for (const SetupNote& note : b.notes) {
        if (!setupValue(a, note.key)) differences.push_back({note.key, std::nullopt, note.value});
    }
    return differences;
}

}  // namespace korimet
