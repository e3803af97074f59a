/*
 * Tests the setup-notes format and where it is kept beside a run. It covers how SetupNotes become
 * bytes, how keys and values are escaped, how files are parsed and refused with a line number, how
 * notes are saved and loaded next to a run file, how a save is checked against what was read, and
 * the helpers that edit and compare notes in memory. The randomized round trips draw notes from
 * kPieces using fixed seeds, so any failure repeats exactly. Each disk test works in its own
 * TempDir and finds the notes file through setupFilePath.
 */
#include "setup/setup_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/temp_dir.h"

namespace korimet {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// Pieces a racer's keys and values are made of: every script the racers write in, the
// characters the format has to escape, and bytes that are no text at all.
const std::vector<std::string> kPieces = {"タイヤ",
                                          "空気圧",
                                          "前",
                                          "後ろ",
                                          "ギア比",
                                          "モーター",
                                          "天気",
                                          "晴れ",
                                          "路面温度",
                                          "ミニ四駆",
                                          "(息子)",
                                          "轮胎",
                                          "齿轮",
                                          "타이어",
                                          "기어",
                                          "pneu",
                                          "Übersetzung",
                                          "ø",
                                          "🏁",
                                          "🔋",
                                          "👨‍👩‍👧",
                                          "𠮷",
                                          "a",
                                          "B",
                                          "7",
                                          "0.8",
                                          "bar",
                                          " ",
                                          "  ",
                                          "=",
                                          " = ",
                                          "==",
                                          "\\",
                                          "\\n",
                                          "\\s",
                                          "\\x41",
                                          "\n",
                                          "\r",
                                          "\r\n",
                                          "\t",
                                          "\x01",
                                          "\x1b",
                                          "\x7f",
                                          "\xe3\x81",
                                          "\xff",
                                          "\xc0\xaf",
                                          "#",
                                          "carried",
                                          "korimet-setup 1",
                                          "\xef\xbb\xbf",
                                          "\u2028",
                                          "\u00a0"};

// Joins 0 to 5 random pieces, or 1 to 6 when nonEmpty is set. Every piece is non-empty, so a
// nonEmpty text is never empty. Joining pieces puts escapes, control bytes and cut UTF-8 sequences
// right beside ordinary text.
std::string randomText(std::mt19937_64& random, bool nonEmpty) {
    std::string text;
    const int pieces = static_cast<int>(random() % 6) + (nonEmpty ? 1 : 0);
    for (int i = 0; i < pieces; ++i) text += kPieces[random() % kPieces.size()];
    return text;
}

// Carried comes up about one time in three, with 0 to 8 keys tried. The notes never hold an empty
// or repeated key, because the parser and saveSetupNotes refuse both (EmptyKey, RepeatedKey
// below). Values may be empty.
SetupNotes randomNotes(std::mt19937_64& random) {
    SetupNotes notes;
    notes.carried = random() % 3 == 0;
    const int count = static_cast<int>(random() % 9);
    for (int i = 0; i < count; ++i) {
        std::string key = randomText(random, true);
        // A key drawn twice is dropped rather than overwritten, so a round can end with fewer
        // notes than count.
        if (setupValue(notes, key)) continue;
        notes.notes.push_back({std::move(key), randomText(random, false)});
    }
    return notes;
}

// The header comes first, then "carried" only when the flag is set, then one "key = value" line
// per note in order. An empty value is written as "memo =" with no trailing space. runOfSetupFile
// undoes setupFilePath only for a ".setup" suffix, and it refuses a name that is nothing but
// ".krt".
TEST(SetupFile, WorkedExample) {
    const SetupNotes notes{{{"タイヤ 前", "0.8 bar"}, {"motor", "B"}, {"memo", ""}}, true};
    EXPECT_EQ(setupFileBytes(notes),
              "korimet-setup 1\ncarried\nタイヤ 前 = 0.8 bar\nmotor = B\nmemo =\n");
    EXPECT_EQ(setupFilePath("d/143512-car07.krt"), "d/143512-car07.krt.setup");
    EXPECT_EQ(runOfSetupFile("d/143512-car07.krt.setup"), "d/143512-car07.krt");
    EXPECT_EQ(runOfSetupFile("d/143512-car07.krt.corrections"), std::nullopt);
    EXPECT_EQ(runOfSetupFile("d/.krt.setup"), std::nullopt);
}

// When key is true, '=' is escaped, but a value keeps it: the parser splits at the first '=' (see
// "url = a=b=c" below). Spaces become \s only at either end, because the parser trims spaces
// around each part. Control bytes and cut UTF-8 become \xHH in upper-case hex. Whole UTF-8
// characters are left as they are.
TEST(SetupFile, EscapesWhatTheLineWouldOtherwiseChange) {
    struct Case {
        std::string text;
        bool key;
        std::string written;
    };
    const Case cases[] = {
        {"a=b", true, "a\\=b"},
        {"a=b", false, "a=b"},
        {"back\\slash", false, "back\\\\slash"},
        {"two\nlines", false, "two\\nlines"},
        {"cr\r", false, "cr\\r"},
        {"tab\there", false, "tab\\there"},
        {" both ", false, "\\sboth\\s"},
        {" ", false, "\\s"},
        {"in the middle", false, "in the middle"},
        {"bell\x07", false, "bell\\x07"},
        {"del\x7f", false, "del\\x7F"},
        {"cut \xe3\x81", false, "cut \\xE3\\x81"},
        {"ミニ四駆 (息子)", false, "ミニ四駆 (息子)"},
        {"🏁", true, "🏁"},
    };
    for (const Case& c : cases) {
        // Each written form must also decode back to the original, so every row tests both
        // directions.
        EXPECT_EQ(escapeSetupText(c.text, c.key), c.written) << c.text;
        EXPECT_EQ(unescapeSetupText(c.written), c.text) << c.written;
    }
}

// Each of the 5000 rounds must parse without error, give back equal notes, and render again to the
// very same bytes. This shows the output is one canonical form for each set of notes.
TEST(SetupFile, RandomNotesComeBackExactly) {
    std::mt19937_64 random(33);
    for (int round = 0; round < 5000; ++round) {
        const SetupNotes notes = randomNotes(random);
        const std::string bytes = setupFileBytes(notes);
        // The path is passed only so that error reports can name a file.
        const SetupFileRead read = parseSetupFile(bytes, "x.setup");
        ASSERT_FALSE(read.error) << setupFileErrorName(read.error.code) << " line "
                                 << read.error.line << "\n"
                                 << bytes;
        ASSERT_EQ(read.notes, notes) << bytes;
        ASSERT_EQ(setupFileBytes(read.notes), bytes);
        // What a text editor shows is one note a line and nothing but text.
        std::size_t lines = 0;
        for (const char c : bytes) lines += c == '\n';
        ASSERT_EQ(lines, 1 + (notes.carried ? 1 : 0) + notes.notes.size()) << bytes;
    }
}

// There is a file on disk exactly when the notes are not empty. fileFound reports whether
// loadSetupNotes found one, and notes that are missing load back as empty notes.
TEST(SetupFile, RandomNotesComeBackFromTheDisk) {
    const TempDir dir;
    const std::string run = (dir.path() / "143512-car07.krt").string();
    std::mt19937_64 random(34);
    for (int round = 0; round < 300; ++round) {
        const SetupNotes notes = randomNotes(random);
        ASSERT_FALSE(saveSetupNotes(run, notes));
        const SetupFileRead read = loadSetupNotes(run);
        ASSERT_FALSE(read.error);
        EXPECT_EQ(read.fileFound, !notes.empty());
        EXPECT_EQ(read.notes, notes);
        EXPECT_EQ(fs::exists(setupFilePath(run)), !notes.empty());
    }
}

// The parser accepts CRLF line ends, a leading UTF-8 BOM, a missing final newline, blank lines,
// and spaces or tabs around '='. Escapes are decoded in keys as well as in values, and a header on
// its own reads as empty, uncarried notes.
TEST(SetupFile, ReadsWhatAHandEditLeaves) {
    struct Case {
        std::string bytes;
        SetupNotes notes;
    };
    const Case cases[] = {
        {"korimet-setup 1\r\nmotor = B\r\n", {{{"motor", "B"}}, false}},
        {"\xef\xbb\xbfkorimet-setup 1\nmotor=B", {{{"motor", "B"}}, false}},
        {"korimet-setup 1\n\n  motor \t=   B  \n\n", {{{"motor", "B"}}, false}},
        {"korimet-setup 1\ncarried\n", {{}, true}},
        {"korimet-setup 1\nurl = a=b=c\n", {{{"url", "a=b=c"}}, false}},
        {"korimet-setup 1\nx\\x41 = \\x62\n", {{{"xA", "b"}}, false}},
        {"korimet-setup 1\n", {{}, false}},
    };
    for (const Case& c : cases) {
        const SetupFileRead read = parseSetupFile(c.bytes);
        EXPECT_FALSE(read.error) << c.bytes;
        EXPECT_EQ(read.notes, c.notes) << c.bytes;
    }
}

// Errors give a 1-based line number. detail holds the version digits for LaterVersion and the key
// for RepeatedKey. A version written as 0 or "+1" is a BadLine, while 2 or higher is a
// LaterVersion. "carried" is refused anywhere but straight after the header. "\s" is a valid key
// holding a single space, and "Motor" and "motor" are different keys.
TEST(SetupFile, MalformedFilesAreRefusedWithTheLine) {
    struct Case {
        std::string bytes;
        SetupFileErrorCode code;
        int line;
        std::string detail;
    };
    const Case cases[] = {
        {"", SetupFileErrorCode::NotSetup, 1, ""},
        {"korimet-corrections 1\nrun 1 0\n", SetupFileErrorCode::NotSetup, 1, ""},
        {"motor = B\n", SetupFileErrorCode::NotSetup, 1, ""},
        {"korimet-setup\n", SetupFileErrorCode::NotSetup, 1, ""},
        {"korimet-setup x\n", SetupFileErrorCode::BadLine, 1, ""},
        {"korimet-setup 0\n", SetupFileErrorCode::BadLine, 1, ""},
        {"korimet-setup +1\n", SetupFileErrorCode::BadLine, 1, ""},
        {"korimet-setup 2\nmotor = B\n", SetupFileErrorCode::LaterVersion, 1, "2"},
        {"korimet-setup 17\n{\"motor\":\"B\"}\n", SetupFileErrorCode::LaterVersion, 1, "17"},
        {"korimet-setup 1\nmotor B\n", SetupFileErrorCode::BadLine, 2, ""},
        {"korimet-setup 1\nmotor = B\ncarried\n", SetupFileErrorCode::BadLine, 3, ""},
        {"korimet-setup 1\nmotor = B\\\n", SetupFileErrorCode::BadLine, 2, ""},
        {"korimet-setup 1\nmotor = \\q\n", SetupFileErrorCode::BadLine, 2, ""},
        {"korimet-setup 1\nmotor = \\x4\n", SetupFileErrorCode::BadLine, 2, ""},
        {"korimet-setup 1\nmotor = \\xZZ\n", SetupFileErrorCode::BadLine, 2, ""},
        {"korimet-setup 1\nmotor = \xff\n", SetupFileErrorCode::NotText, 2, ""},
        {"korimet-setup 1\na = 1\n\xe3\x81 = 2\n", SetupFileErrorCode::NotText, 3, ""},
        {"korimet-setup 1\n = B\n", SetupFileErrorCode::EmptyKey, 2, ""},
        {"korimet-setup 1\n\\s = B\n", SetupFileErrorCode::None, 0, ""},
        {"korimet-setup 1\nmotor = A\nmotor = B\n", SetupFileErrorCode::RepeatedKey, 3, "motor"},
        {"korimet-setup 1\nMotor = A\nmotor = B\n", SetupFileErrorCode::None, 0, ""},
    };
    for (const Case& c : cases) {
        const SetupFileRead read = parseSetupFile(c.bytes, "p.setup");
        EXPECT_EQ(read.error.code, c.code) << c.bytes;
        // For rows that expect no error, only the code is checked, since line and detail then mean
        // nothing.
        if (c.code == SetupFileErrorCode::None) continue;
        EXPECT_EQ(read.error.line, c.line) << c.bytes;
        EXPECT_EQ(read.error.detail, c.detail) << c.bytes;
        EXPECT_EQ(read.error.path, "p.setup");
        // On any error no notes are returned, including those parsed before the bad line.
        EXPECT_TRUE(read.notes.empty()) << "all or nothing: " << c.bytes;
    }
}

// Saving writes the exact canonical bytes. The carried flag alone is still a file. Empty notes
// remove the file, and removing a file that is not there is no error. Notes with an empty or
// repeated key are refused, with the code and the path of the notes file, and the file on disk
// keeps its old bytes.
TEST(SetupFile, SavingRemovesTheFileWhenNothingIsLeftAndRefusesBadNotes) {
    const TempDir dir;
    const std::string run = (dir.path() / "r.krt").string();
    ASSERT_FALSE(saveSetupNotes(run, {{{"motor", "B"}}, false}));
    EXPECT_EQ(readBytes(setupFilePath(run)), "korimet-setup 1\nmotor = B\n");
    ASSERT_FALSE(saveSetupNotes(run, {{}, true}));
    EXPECT_EQ(readBytes(setupFilePath(run)), "korimet-setup 1\ncarried\n");
    ASSERT_FALSE(saveSetupNotes(run, {}));
    EXPECT_FALSE(fs::exists(setupFilePath(run)));
    // A SetupFileError tests false when nothing failed, which is why success is checked with
    // EXPECT_FALSE.
    EXPECT_FALSE(saveSetupNotes(run, {})) << "nothing to remove is no failure";

    ASSERT_FALSE(saveSetupNotes(run, {{{"motor", "B"}}, false}));
    struct Bad {
        SetupNotes notes;
        SetupFileErrorCode code;
    };
    const Bad bad[] = {{{{{"", "B"}}, false}, SetupFileErrorCode::EmptyKey},
                       {{{{"a", "1"}, {"a", "2"}}, false}, SetupFileErrorCode::RepeatedKey}};
    for (const Bad& b : bad) {
        const SetupFileError error = saveSetupNotes(run, b.notes);
        EXPECT_EQ(error.code, b.code);
        EXPECT_EQ(error.path, setupFilePath(run));
        EXPECT_EQ(readBytes(setupFilePath(run)), "korimet-setup 1\nmotor = B\n")
            << "left as it was";
    }
}

// A named pipe or a directory at the notes path is reported as NotAFile on load. Neither a save
// nor a removal replaces it (NotReplaced).
TEST(SetupFile, SomethingElseUnderTheNameIsNeitherReadNorReplaced) {
    const TempDir dir;
    const std::string run = (dir.path() / "r.krt").string();
    ASSERT_EQ(::mkfifo(setupFilePath(run).c_str(), 0600), 0);
    EXPECT_EQ(loadSetupNotes(run).error.code, SetupFileErrorCode::NotAFile);
    EXPECT_EQ(saveSetupNotes(run, {{{"a", "b"}}, false}).code, SetupFileErrorCode::NotReplaced);
    EXPECT_EQ(saveSetupNotes(run, {}).code, SetupFileErrorCode::NotReplaced);
    ::unlink(setupFilePath(run).c_str());
    fs::create_directory(setupFilePath(run));
    EXPECT_EQ(loadSetupNotes(run).error.code, SetupFileErrorCode::NotAFile);
    fs::remove(setupFilePath(run));
    // The header plus kMaxSetupFileBytes bytes of text is longer than the limit by the header's
    // length, so the load stops with TooLarge.
    writeBytes(setupFilePath(run), "korimet-setup 1\n" + std::string(kMaxSetupFileBytes, 'x'));
    EXPECT_EQ(loadSetupNotes(run).error.code, SetupFileErrorCode::TooLarge);
    // A run with no notes file loads without error, and fileFound is false.
    const SetupFileRead none = loadSetupNotes((dir.path() / "other.krt").string());
    EXPECT_FALSE(none.error);
    EXPECT_FALSE(none.fileFound);
}

// saveSetupNotesOver is called while holding the lock from lockCorrections. It writes the new
// notes only if the file still holds the notes the caller last saw. Otherwise it returns Changed
// and leaves the file as it is.
TEST(SetupFile, AChangeOverWhatAnotherProgramWroteIsRefused) {
    const TempDir dir;
    const std::string run = (dir.path() / "r.krt").string();
    const SetupNotes seen{{{"motor", "A"}}, false};
    ASSERT_FALSE(saveSetupNotes(run, seen));
    CorrectionLockTaken taken = lockCorrections(run);
    ASSERT_TRUE(taken.lock);
    ASSERT_FALSE(saveSetupNotesOver(*taken.lock, run, seen, {{{"motor", "B"}}, false}));
    EXPECT_EQ(loadSetupNotes(run).notes.notes[0].value, "B");
    // Another program's change since "B" was read:
    ASSERT_FALSE(saveSetupNotes(run, {{{"motor", "C"}}, false}));
    // The caller saw "B" but the disk now holds "C", so "D" is refused and "C" stays.
    EXPECT_EQ(saveSetupNotesOver(*taken.lock, run, SetupNotes{{{"motor", "B"}}, false},
                                 {{{"motor", "D"}}, false})
                  .code,
              SetupFileErrorCode::Changed);
    EXPECT_EQ(loadSetupNotes(run).notes.notes[0].value, "C");
    // No file seen and none there: the first notes go in.
    const std::string other = (dir.path() / "o.krt").string();
    // Empty seen notes match a file that is not there, so the first notes are written.
    EXPECT_FALSE(saveSetupNotesOver(*taken.lock, other, SetupNotes{}, {{{"a", "b"}}, false}));
    // A later version's file is never replaced by one that could not read it.
    writeBytes(setupFilePath(other), "korimet-setup 2\n");
    // A file this code cannot parse never matches the seen notes, so it stays byte for byte.
    EXPECT_EQ(saveSetupNotesOver(*taken.lock, other, SetupNotes{}, {{{"a", "c"}}, false}).code,
              SetupFileErrorCode::Changed);
    EXPECT_EQ(readBytes(setupFilePath(other)), "korimet-setup 2\n");
}

// setSetupNote returns true only on a real change. Any change clears carried, which confirms the
// notes, while setting the same value leaves carried as it was. A changed key keeps its place and
// a new key is appended. Removing a missing key returns false and leaves carried alone.
TEST(SetupNotesEdit, SettingAndRemovingConfirmTheNotes) {
    SetupNotes notes{{{"motor", "A"}, {"gear", "8:22"}}, true};
    EXPECT_FALSE(setSetupNote(notes, "motor", "A")) << "the same value is no change";
    EXPECT_TRUE(notes.carried);
    EXPECT_TRUE(setSetupNote(notes, "motor", "B"));
    EXPECT_FALSE(notes.carried);
    EXPECT_EQ(notes.notes, (std::vector<SetupNote>{{"motor", "B"}, {"gear", "8:22"}}))
        << "kept in its place";
    notes.carried = true;
    EXPECT_TRUE(setSetupNote(notes, "Motor", "C")) << "keys are case-sensitive";
    EXPECT_EQ(notes.notes.back(), (SetupNote{"Motor", "C"}));
    EXPECT_FALSE(notes.carried);
    notes.carried = true;
    EXPECT_FALSE(removeSetupNote(notes, "tyres"));
    EXPECT_TRUE(notes.carried);
    EXPECT_TRUE(removeSetupNote(notes, "motor"));
    EXPECT_FALSE(notes.carried);
    EXPECT_EQ(setupValue(notes, "motor"), std::nullopt);
    EXPECT_EQ(setupValue(notes, "gear"), "8:22");
}

// Keys of the first notes come in their own order, each one changed or removed. Keys found only in
// the second follow, in the second's order. Equal values are skipped, and the carried flag is not
// compared. Here motor A to B and the removed weather come first, then the added tyres, while gear
// and x are left out.
TEST(SetupNotesEdit, DifferencesBetweenTwoRuns) {
    const SetupNotes a{{{"motor", "A"}, {"gear", "8:22"}, {"weather", "晴れ"}, {"x", ""}}, false};
    const SetupNotes b{{{"tyres", "soft"}, {"gear", "8:22"}, {"motor", "B"}, {"x", ""}}, true};
    EXPECT_EQ(setupDifferences(a, b),
              (std::vector<SetupDifference>{{"motor", "A", "B"},
                                            {"weather", "晴れ", std::nullopt},
                                            {"tyres", std::nullopt, "soft"}}));
    EXPECT_TRUE(setupDifferences(a, a).empty());
    EXPECT_TRUE(setupDifferences({}, {}).empty());
}

}  // namespace
}  // namespace korimet
