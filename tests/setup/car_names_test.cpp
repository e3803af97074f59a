/*
 * Round-trips tables of car numbers and names through their text form and through the library
 * folder, and checks the exact bytes, the inputs that are refused and the line each refusal names.
 * The text is a header line, then one "number = name" line per car, with a bare "number =" for a
 * name taken away. Loading merges the named file with conflict copies lying beside it. The file's
 * entries win, then newer copies win over older ones, and each copy's errors are reported apart
 * from the file's own. Saving over a file needs the correction lock and is refused if the file no
 * longer matches what was read.
 */
#include "setup/car_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "support/files.h"
#include "support/temp_dir.h"

namespace korimet {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// Fragments with spaces, tabs, line breaks, a backslash, "=", "#" and non-ASCII text, so random
// names hit whatever escaping the text form needs to come back unchanged.
const std::string kPieces[] = {"Kart", " ",  "7",  "ミニ四駆", "(息子)", "赤", "🏎️", "=", "\\",
                               "\n",   "\t", "\r", "\x02",     "\xff",   "é",  "  ",      "#"};

CarNames randomNames(std::mt19937_64& random) {
    CarNames names;
    // Up to eleven draws into car numbers 0 to 255. A repeated number overwrites, so there can be
    // fewer names than draws. Zero pieces makes an empty name, which the table keeps as taken
    // away.
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
        std::string name;
        const int pieces = static_cast<int>(random() % 5);
        for (int p = 0; p < pieces; ++p) name += kPieces[random() % std::size(kPieces)];
        names.names[static_cast<int>(random() % 256)] = name;
    }
    return names;
}

TEST(CarNames, WorkedExample) {
    const CarNames names{{{7, "Kart 7"}, {12, "ミニ四駆 (息子)"}, {3, ""}}};
    // The entries come out sorted by number, 3, 7 then 12, and the empty name of car 3 is written
    // with no trailing space.
    EXPECT_EQ(carNamesBytes(names), "korimet-cars 1\n3 =\n7 = Kart 7\n12 = ミニ四駆 (息子)\n");
    EXPECT_EQ(carName(names, 7), "Kart 7");
    EXPECT_EQ(carName(names, 3), std::nullopt) << "a name taken away";
    // An entry with an empty name reads the same as car 4, which has no entry at all.
    EXPECT_EQ(carName(names, 4), std::nullopt);
    EXPECT_EQ(carNamesPath("/lib"), "/lib/cars.korimet");
}

TEST(CarNames, RandomNamesComeBackExactly) {
    std::mt19937_64 random(7);
    const TempDir dir;
    for (int round = 0; round < 2000; ++round) {
        const CarNames names = randomNames(random);
        const std::string bytes = carNamesBytes(names);
        const CarNamesRead parsed = parseCarNames(bytes);
        ASSERT_FALSE(parsed.error) << bytes;
        ASSERT_EQ(parsed.names, names) << bytes;
        // Writing what was parsed must give the same bytes, so each table has only one text form.
        ASSERT_EQ(carNamesBytes(parsed.names), bytes);
        // One round in twenty, 100 in all, also goes through the disk, and each save replaces the
        // same file. With no copies present, the merged names and the file's own names both equal
        // what was saved.
        if (round % 20 != 0) continue;
        ASSERT_FALSE(saveCarNames(dir.path().string(), names));
        const CarNamesRead loaded = loadCarNames(dir.path().string());
        ASSERT_FALSE(loaded.error);
        EXPECT_EQ(loaded.names, names);
        EXPECT_EQ(loaded.fileNames, names);
    }
}

TEST(CarNames, MalformedFilesAreRefusedWithTheLine) {
    struct Case {
        std::string bytes;
        SetupFileErrorCode code;
        int line;
    };
    const Case cases[] = {
        {"", SetupFileErrorCode::NotCarNames, 1},
        {"korimet-setup 1\n7 = a\n", SetupFileErrorCode::NotCarNames, 1},
        {"korimet-cars 2\n7 = a\n", SetupFileErrorCode::LaterVersion, 1},
        {"korimet-cars one\n", SetupFileErrorCode::BadLine, 1},
        {"korimet-cars 1\n7 a\n", SetupFileErrorCode::BadLine, 2},
        {"korimet-cars 1\n7 = \\y\n", SetupFileErrorCode::BadLine, 2},
        {"korimet-cars 1\n7 = \xfe\n", SetupFileErrorCode::NotText, 2},
        {"korimet-cars 1\n256 = a\n", SetupFileErrorCode::BadCar, 2},
        {"korimet-cars 1\n-1 = a\n", SetupFileErrorCode::BadCar, 2},
        {"korimet-cars 1\nseven = a\n", SetupFileErrorCode::BadCar, 2},
        {" korimet-cars 1\n", SetupFileErrorCode::NotCarNames, 1},
        {"korimet-cars 1\n1 = a\n\n01 = b\n", SetupFileErrorCode::BadCar, 4},
        {"korimet-cars 1\r\n0 = a\r\n255 =\r\n", SetupFileErrorCode::None, 0},
    };
    for (const Case& c : cases) {
        const CarNamesRead read = parseCarNames(c.bytes, "p");
        EXPECT_EQ(read.error.code, c.code) << c.bytes;
        EXPECT_EQ(read.error.line, c.line) << c.bytes;
        // A refused file yields no names at all, not even the lines read before the bad one.
        if (c.code != SetupFileErrorCode::None) {
            EXPECT_TRUE(read.names.names.empty()) << c.bytes;
        }
    }
}

TEST(CarNames, NamingAndTakingAway) {
    CarNames names;
    // setCarName returns true only when the table changes. Taking away an absent name, repeating
    // the same name or giving a number outside 0 to 255 returns false and leaves the table as it
    // was.
    EXPECT_FALSE(setCarName(names, 7, "")) << "no name to take away";
    EXPECT_TRUE(names.names.empty());
    EXPECT_TRUE(setCarName(names, 7, "Kart 7"));
    EXPECT_FALSE(setCarName(names, 7, "Kart 7"));
    EXPECT_FALSE(setCarName(names, 256, "x"));
    EXPECT_FALSE(setCarName(names, -1, "x"));
    EXPECT_TRUE(setCarName(names, 7, ""));
    EXPECT_EQ(carName(names, 7), std::nullopt);
    EXPECT_EQ(names.names.count(7), 1u) << "kept as taken away, against older copies";
    const TempDir dir;
    // A refused save comes back as BadCar and writes nothing, so no names file appears.
    EXPECT_EQ(saveCarNames(dir.path().string(), CarNames{{{300, "x"}}}).code,
              SetupFileErrorCode::BadCar);
    EXPECT_FALSE(fs::exists(carNamesPath(dir.path().string())));
}

// Two laptops named cars at once; the synchronising tool kept one file under the name and the
// others as copies. No name is lost, the file of the name wins where they disagree, and the
// newest copy before an older one.
TEST(CarNames, ConflictCopiesLoseNoName) {
    // Car 9 shows an entry taken away in the file beating a copy's name, car 8 shows the newer of
    // two copies winning, and car 12 comes only from a copy.
    const TempDir dir;
    const fs::path lib = dir.path();
    writeBytes(lib / "cars.korimet", "korimet-cars 1\n7 = Kart 7\n9 =\n");
    writeBytes(lib / "cars.sync-conflict-20261210-183012-ABCD123.korimet",
               "korimet-cars 1\n7 = Blue\n8 = Old eight\n9 = Gone\n");
    writeBytes(lib / "cars.sync-conflict-20261211-090000-ABCD123.korimet",
               "korimet-cars 1\n8 = New eight\n12 = ミニ四駆 (息子)\n");
    // This copy is still counted among the three, but its contents put it in copyErrors without
    // setting read.error. The file with another stem is not a copy of this one.
    writeBytes(lib / "cars (conflicted copy 2026-12-09).korimet", "not names\n");
    writeBytes(lib / "other.sync-conflict-20261211-090000-ABCD123.korimet",
               "korimet-cars 1\n20 = not ours\n");
    const CarNamesRead read = loadCarNames(lib.string());
    EXPECT_FALSE(read.error);
    EXPECT_EQ(read.names,
              (CarNames{{{7, "Kart 7"}, {8, "New eight"}, {9, ""}, {12, "ミニ四駆 (息子)"}}}));
    // fileNames holds just the named file's entries, and the save below compares against them.
    EXPECT_EQ(read.fileNames, (CarNames{{{7, "Kart 7"}, {9, ""}}}));
    EXPECT_EQ(read.copies.size(), 3u);
    EXPECT_EQ(read.fromCopy.at(8), "cars.sync-conflict-20261211-090000-ABCD123.korimet");
    EXPECT_EQ(read.fromCopy.count(7), 0u);
    ASSERT_EQ(read.copyErrors.size(), 1u);
    EXPECT_EQ(read.copyErrors[0].code, SetupFileErrorCode::NotCarNames);

    // A change made on what was read keeps the copies' names in the file of the name.
    CarNames changed = read.names;
    setCarName(changed, 3, "Three");
    CorrectionLockTaken taken = lockCorrections(carNamesPath(lib.string()));
    ASSERT_TRUE(taken.lock);
    // The file still matches read.fileNames, so the whole merged table, the copies' names
    // included, is written.
    ASSERT_FALSE(saveCarNamesOver(*taken.lock, lib.string(), read.fileNames, changed));
    EXPECT_EQ(loadCarNames(lib.string()).fileNames, changed);
    // Another program's change in between is not overwritten.
    EXPECT_EQ(saveCarNamesOver(*taken.lock, lib.string(), read.fileNames, changed).code,
              SetupFileErrorCode::Changed);
}

TEST(CarNames, AnUnreadableFileStillGivesTheCopiesNames) {
    const TempDir dir;
    // The header's version is later than any that is read, so the file gives LaterVersion and
    // fileNames stays empty, yet car 8 from the copy is still found.
    writeBytes(dir.path() / "cars.korimet", "korimet-cars 9\n");
    writeBytes(dir.path() / "cars.sync-conflict-20261210-183012-ABCD123.korimet",
               "korimet-cars 1\n8 = eight\n");
    const CarNamesRead read = loadCarNames(dir.path().string());
    EXPECT_EQ(read.error.code, SetupFileErrorCode::LaterVersion);
    EXPECT_EQ(read.fileNames, std::nullopt);
    EXPECT_EQ(carName(read.names, 8), "eight");
    const TempDir empty;
    // A folder with no names file is not an error. fileNames is then an empty table rather than
    // absent.
    const CarNamesRead none = loadCarNames(empty.path().string());
    EXPECT_FALSE(none.error);
    EXPECT_EQ(none.fileNames, CarNames{});
}

}  // namespace
}  // namespace korimet
