#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corrections/correction_file.h"

// The racer's setup notes of a run (tyre pressures, gearing, motor, weather...) kept as a file
// beside it (RUN.krt.setup), so the run's own bytes stay as downloaded. Text, UTF-8, LF:
//
//   korimet-setup 1
//   carried
//   tyre front = 0.8 bar
//   motor = B
//
// The first line names the format and its version. `carried`, when there, says the notes came
// from the car's previous run and the racer has not yet confirmed them. Then one note a line,
// in the racer's order. In keys and values `\` starts an escape: `\\`, `\n`, `\r`, `\t`, `\=`
// (a key's `=`), `\s` (a space at either end, which the line's own spaces around ` = ` would
// eat) and `\xHH` (other control characters and bytes that are not UTF-8), so that any bytes
// come back as they were given.
namespace korimet {

inline constexpr int kSetupFileVersion = 1;
inline constexpr std::string_view kSetupFileSuffix = ".setup";
inline constexpr std::size_t kMaxSetupFileBytes = 256 * 1024;

enum class SetupFileErrorCode {
    None,
    CannotOpen,    // systemError
    CannotRead,    // systemError
    NotAFile,      // a pipe, a device, a folder
    TooLarge,      // past kMaxSetupFileBytes
    NotSetup,      // the first line is not this format's
    LaterVersion,  // detail: the version the file gives
    BadLine,       // line: no ` = `, or an escape that is not one
    NotText,       // line: bytes that are not UTF-8
    EmptyKey,      // line (0 when saving)
    RepeatedKey,   // line (0 when saving); detail: the key
    CannotSave,    // systemError
    CannotRemove,  // systemError
    NotReplaced,   // saving: the name holds a pipe, a device or a folder, left as it was
    Busy,          // another program kept the run's files locked past the wait
    Changed,       // another program changed the file since it was read
    NotCarNames,   // the first line is not the car names' format
    BadCar,        // line: not a car number from 0 to 255, or one given twice
};

struct SetupFileError {
    SetupFileErrorCode code = SetupFileErrorCode::None;
    std::string path;  // bytes as given to the system
    int line = 0;      // from 1, where the code names one
    int systemError = 0;
    std::string detail;
    explicit operator bool() const { return code != SetupFileErrorCode::None; }
    friend bool operator==(const SetupFileError&, const SetupFileError&) = default;
};

// For scripts ("notSetup", ...); never changes once published.
std::string_view setupFileErrorName(SetupFileErrorCode code);

struct SetupNote {
    std::string key;
    std::string value;
    friend bool operator==(const SetupNote&, const SetupNote&) = default;
};

struct SetupNotes {
    std::vector<SetupNote> notes;  // keys non-empty and unique (compared as bytes)
    bool carried = false;          // from the car's previous run, not yet confirmed
    bool empty() const { return notes.empty() && !carried; }
    friend bool operator==(const SetupNotes&, const SetupNotes&) = default;
};

// Where the notes of the run file at runPath are kept.
std::string setupFilePath(const std::string& runPath);

// The run a setup file name belongs to, or none for a name that is not one.
std::optional<std::string> runOfSetupFile(std::string_view path);

// One key or value as the file writes it, and back; `key` escapes `=` as well. Unescaping
// gives none for an escape that is not one.
std::string escapeSetupText(std::string_view text, bool key);
std::optional<std::string> unescapeSetupText(std::string_view text);

// The notes as the file holds them; the notes must be valid (checkSetupNotes).
std::string setupFileBytes(const SetupNotes& notes);

// An empty or repeated key, as a save would refuse it (path and line left empty).
SetupFileError checkSetupNotes(const SetupNotes& notes);

// Either every note of the file, or an error and none.
struct SetupFileRead {
    SetupNotes notes;
    bool fileFound = false;
    SetupFileError error;
};
SetupFileRead parseSetupFile(std::string_view bytes, std::string_view path = {});

// The notes beside the run at runPath. No file: no notes and no error.
SetupFileRead loadSetupNotes(const std::string& runPath);
// The same from a setup file of any name (a synchronising tool's copy of one).
SetupFileRead loadSetupNotesFrom(const std::string& setupPath);

// Writes the notes beside the run so that the name only ever holds a whole file; no notes and
// not carried removes the file.
SetupFileError saveSetupNotes(const std::string& runPath, const SetupNotes& notes);

// A read-modify-write's write, under the run's lock (lockCorrections: one lock for every file
// beside a run): saves only while the file still holds `seen` (nullopt: a file that could not
// be read); otherwise Changed, and the file is left as it is.
SetupFileError saveSetupNotesOver(const CorrectionLock& lock, const std::string& runPath,
                                  const std::optional<SetupNotes>& seen, const SetupNotes& notes);

// The bytes of a small text file of this folder's formats, or why not (no file: `missing`
// and no error). Anything but a regular file is NotAFile, and never waited on.
std::optional<std::string> readSetupTextFile(const std::string& path, std::size_t maxBytes,
                                             bool& missing, SetupFileError& error);

// The lines of such a file, an editor's CRLF read as LF.
std::vector<std::string_view> setupTextLines(std::string_view bytes);
// The first line "MAGIC VERSION" checked: `notThis` for another file, BadLine for a version
// that is no number, LaterVersion (detail: the version) for one past `version`.
SetupFileError checkVersionLine(std::string_view line, std::string_view magic, int version,
                                SetupFileErrorCode notThis, std::string_view path);

// One "key = value" line, unescaped: None, NotText or BadLine.
SetupFileErrorCode parseNoteLine(std::string_view line, std::string& key, std::string& value);

// The value of a key, none when the notes have no such key.
std::optional<std::string> setupValue(const SetupNotes& notes, std::string_view key);

// Sets a note, in place when the key is there, else at the end. False when it held that
// value already. Changing a note confirms the notes (clears `carried`), as the racer has
// looked at them.
bool setSetupNote(SetupNotes& notes, std::string_view key, std::string_view value);
// Removes a note; false when there was none of that key. Confirms the notes as a change does.
bool removeSetupNote(SetupNotes& notes, std::string_view key);

// A key whose notes differ between two runs: the value in each, none where a run has no note.
struct SetupDifference {
    std::string key;
    std::optional<std::string> a;
    std::optional<std::string> b;
    friend bool operator==(const SetupDifference&, const SetupDifference&) = default;
};
// In the order of a's keys, then b's keys a has not.
std::vector<SetupDifference> setupDifferences(const SetupNotes& a, const SetupNotes& b);

}  // namespace korimet
