/*
 * Tests the pit view's core: access codes, the verdict on an incoming HTTP request head, and the
 * JSON the page is given. newAccessCode and codeMatches cover the code, and queryValue reads it
 * from a query. judgeHead decides one head, where status 0 lets it through and any other value
 * names the HTTP error, and RequestScanner must reach the same verdicts on a stream of bytes.
 * pitStateJson turns a PitState, filled from viewRun and runsOfDay, into the page's JSON, checked
 * against laps, the CLI's JSON, personal bests and the library folder's names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "pit/access_code.h"
#include "pit/pit_state.h"
#include "pit/request_check.h"
#include "support/double_press.h"
#include "support/files.h"
#include "support/frames.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace korimet::pit {
namespace {

// The seeded engine makes the 200 codes repeatable. More than 190 distinct codes is the check that
// they spread, and every character must come from kCodeAlphabet.
TEST(AccessCode, IsShortReadableAndUniform) {
    std::mt19937 engine(22);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string code =
            newAccessCode([&] { return static_cast<std::uint32_t>(engine()); });
        ASSERT_EQ(code.size(), kCodeLength);
        for (char c : code) EXPECT_NE(kCodeAlphabet.find(c), std::string_view::npos) << code;
        seen.insert(code);
    }
    EXPECT_GT(seen.size(), 190u);
    // Values from the uneven top of the 32-bit range are drawn again, not folded in.
    std::vector<std::uint32_t> values = {0xFFFFFFFFu, 0, 1, 2, 3, 4, 5};
    std::size_t next = 0;
    // Seven values are offered: the first is thrown away and 0 to 5 make up the code 234567. A
    // folded-in first value would show up as a different first character.
    EXPECT_EQ(newAccessCode([&] { return values[next++]; }), "234567");
}

// Matching is exact: case, length and every character count. An empty code matches nothing, not
// even an empty one.
TEST(AccessCode, MatchesOnlyTheWholeCode) {
    struct Case {
        const char* given;
        const char* code;
        bool match;
    } cases[] = {
        {"ABC234", "ABC234", true},   {"abc234", "ABC234", false}, {"ABC23", "ABC234", false},
        {"ABC2345", "ABC234", false}, {"", "ABC234", false},       {"", "", false},
        {"ABC235", "ABC234", false},
    };
    for (const Case& c : cases) EXPECT_EQ(codeMatches(c.given, c.code), c.match) << c.given;
}

// Only a parameter named exactly code counts, and a %XX escape is decoded. A cut-off or non-hex
// escape, a bare name or an empty value each give an empty string.
TEST(QueryValue, DecodesOneParameter) {
    struct Case {
        const char* query;
        const char* value;
    } cases[] = {
        {"code=AB23", "AB23"},
        {"x=1&code=AB23&y=2", "AB23"},
        {"code=%41B", "AB"},
        {"code=%4", ""},
        {"code=%ZZ", ""},
        {"codex=AB", ""},
        {"", ""},
        {"code", ""},
        {"code=", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(queryValue(c.query, "code"), c.value) << c.query;
}

constexpr const char* kCode = "K7M2QX";

// Builds the request line and headers, each ending in CRLF, then the blank line that ends the
// head; by default the only header is Host.
std::string head(const std::string& requestLine, const std::string& headers = "Host: h\r\n") {
    return requestLine + "\r\n" + headers + "\r\n";
}

// Passing means GET of /, /state.json, or /live with a full WebSocket upgrade, with the right
// code. HTTP/1.0 may leave out Host but HTTP/1.1 may not. A wrong code gives 403, any other path
// (including encoded climbs and doubled slashes) 404, absolute or relative targets 400, other
// methods including HEAD 405, and a chunked body or Content-Length above 0 gives 413. Malformed
// lines, repeated Host or Content-Length, folded headers, bare LF, NUL (built with length 18 to
// keep it), an upgrade on the wrong path and non-HTTP bytes give 400. A long target gives 414, and
// long or too many headers give 431.
TEST(JudgeHead, AnswersEveryBadRequestWithItsFourHundred) {
    const std::string ws =
        "Host: h\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: "
        "13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    struct Case {
        std::string head;
        int status;
    } cases[] = {
        {head("GET /?code=K7M2QX HTTP/1.1"), 0},
        {head("GET /state.json?code=K7M2QX HTTP/1.1"), 0},
        {head("GET /live?code=K7M2QX HTTP/1.1", ws), 0},
        {head("GET /state.json?code=K7M2QX HTTP/1.0", ""), 0},
        {head("GET / HTTP/1.1"), 403},
        {head("GET /?code=WRONG1 HTTP/1.1"), 403},
        {head("GET /?code=k7m2qx HTTP/1.1"), 403},
        {head("GET /live?code=WRONG1 HTTP/1.1", ws), 403},
        {head("GET /../../etc/passwd?code=K7M2QX HTTP/1.1"), 404},
        {head("GET /%2e%2e/%2e%2e/etc/passwd?code=K7M2QX HTTP/1.1"), 404},
        {head("GET /state.json/../../etc/passwd?code=K7M2QX HTTP/1.1"), 404},
        {head("GET //etc/passwd?code=K7M2QX HTTP/1.1"), 404},
        {head("GET /index.html?code=K7M2QX HTTP/1.1"), 404},
        {head("GET http://h/?code=K7M2QX HTTP/1.1"), 400},
        {head("GET ../etc/passwd HTTP/1.1"), 400},
        {head("POST /?code=K7M2QX HTTP/1.1"), 405},
        {head("DELETE /state.json?code=K7M2QX HTTP/1.1"), 405},
        {head("HEAD /?code=K7M2QX HTTP/1.1"), 405},
        {head("GET /?code=K7M2QX HTTP/2.0"), 400},
        {head("GET /?code=K7M2QX"), 400},
        {head("GET  /?code=K7M2QX HTTP/1.1"), 400},
        {head("G\xC3\x89T /?code=K7M2QX HTTP/1.1"), 400},
        {head("GET /\x01?code=K7M2QX HTTP/1.1"), 400},
        {head("GET /?code=K7M2QX HTTP/1.1", ""), 400},
        {head("GET /?code=K7M2QX HTTP/1.1", "Host: h\r\nHost: i\r\n"), 400},
        {head("GET /?code=K7M2QX HTTP/1.1", "Host: h\r\n folded\r\n"), 400},
        {head("GET /?code=K7M2QX HTTP/1.1", "Host: h\r\nNo colon\r\n"), 400},
        {head("GET /?code=K7M2QX HTTP/1.1", "Host: h\r\nX: a\nb\r\n"), 400},
        {head("GET /?code=K7M2QX HTTP/1.1", std::string("Host: h\r\nX: a\0b\r\n", 18)), 400},
        {head("GET /?code=K7M2QX HTTP/1.1", "Host: h\r\nContent-Length: 5\r\n"), 413},
        {head("GET /?code=K7M2QX HTTP/1.1", "Host: h\r\nContent-Length: 0\r\n"), 0},
        {head("GET /?code=K7M2QX HTTP/1.1", "Host: h\r\nTransfer-Encoding: chunked\r\n"), 413},
        {head("GET /?code=K7M2QX HTTP/1.1",
              "Host: h\r\nContent-Length: 0\r\nContent-Length: 0\r\n"),
         400},
        {head("GET /?code=K7M2QX HTTP/1.1", ws), 400},
        {head("GET /live?code=K7M2QX HTTP/1.1"), 400},
        {head("GET /live?code=K7M2QX HTTP/1.1",
              "Host: h\r\nUpgrade: h2c\r\nConnection: Upgrade\r\n"),
         400},
        {head("GET /?code=K7M2QX&" + std::string(600, 'a') + " HTTP/1.1"), 414},
        {head("GET /?code=K7M2QX HTTP/1.1", "Host: h\r\nX: " + std::string(9000, 'a') + "\r\n"),
         431},
        {head("GET /?code=K7M2QX HTTP/1.1",
              [] {
                  // Host plus sixty one-character headers, X-0 to X-59, too many by count for the
                  // default limits.
                  std::string many = "Host: h\r\n";
                  for (int i = 0; i < 60; ++i) many += "X-" + std::to_string(i) + ": 1\r\n";
                  return many;
              }()),
         431},
        {"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 400},
        {"\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(judgeHead(c.head, kCode, PitLimits{}).status, c.status) << c.head;
    }
}

// A passing head also reports which resource it asked for: / is the page and /state.json the
// state.
TEST(JudgeHead, NamesWhatPasses) {
    const PitLimits limits;
    EXPECT_EQ(judgeHead(head("GET /?code=K7M2QX HTTP/1.1"), kCode, limits).resource,
              Resource::Page);
    EXPECT_EQ(judgeHead(head("GET /state.json?code=K7M2QX HTTP/1.1"), kCode, limits).resource,
              Resource::State);
}

// Two thousand times from a fixed seed, up to 299 random bytes followed by the end of a head must
// be refused with a 4xx. None may pass and none may get a server error.
TEST(JudgeHead, RandomBytesNeverPass) {
    std::mt19937 engine(2212);
    for (int i = 0; i < 2000; ++i) {
        std::string bytes(engine() % 300, '\0');
        for (char& c : bytes) c = static_cast<char>(engine());
        bytes += "\r\n\r\n";
        const int status = judgeHead(bytes, kCode, PitLimits{}).status;
        EXPECT_GE(status, 400);
        EXPECT_LT(status, 500);
    }
}

// Two heads back to back are fed in random pieces of 1 to 7 bytes, and got keeps the verdict of
// the last piece. The good pair must pass with both heads counted and nothing left half read. A
// bad second head must give its 404 however the bytes fall.
TEST(RequestScanner, AnyWayOfSplittingGivesTheSameVerdict) {
    const std::string good = head("GET /state.json?code=K7M2QX HTTP/1.1");
    const std::string bad = head("GET /../x?code=K7M2QX HTTP/1.1");
    std::mt19937 engine(7);
    for (const auto& [bytes, status] :
         std::vector<std::pair<std::string, int>>{{good + good, 0}, {good + bad, 404}}) {
        for (int round = 0; round < 50; ++round) {
            RequestScanner scanner(kCode);
            int got = 0;
            std::size_t at = 0;
            while (at < bytes.size()) {
                const std::size_t n = 1 + engine() % 7;
                got = scanner.take(std::string_view(bytes).substr(at, n));
                at += n;
            }
            EXPECT_EQ(got, status);
            if (status == 0) {
                EXPECT_EQ(scanner.headsPassed(), 2);
                EXPECT_FALSE(scanner.midRequest());
            }
        }
    }
}

// Feeding 200 bytes at a time with no line end must hit 431 within the 20000 bytes offered. Once
// refused, the scanner refuses even a good head. Twenty heads in one take give 429. After a valid
// /live upgrade the following bytes are no longer read as HTTP, so even a later blank line leaves
// the verdict at 0.
TEST(RequestScanner, LimitsWhatWaitsAndWhatComesAtOnce) {
    RequestScanner endless(kCode);
    int status = 0;
    for (int i = 0; i < 100 && status == 0; ++i) status = endless.take(std::string(200, 'a'));
    EXPECT_EQ(status, 431);
    EXPECT_EQ(endless.take(head("GET /?code=K7M2QX HTTP/1.1")), 431) << "stays refused";

    std::string many;
    for (int i = 0; i < 20; ++i) many += head("GET /state.json?code=K7M2QX HTTP/1.1");
    EXPECT_EQ(RequestScanner(kCode).take(many), 429);

    RequestScanner live(kCode);
    EXPECT_EQ(live.take(head("GET /live?code=K7M2QX HTTP/1.1",
                             "Host: h\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                             "Sec-WebSocket-Version: 13\r\n"
                             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n") +
                        "\x81\x85 frame bytes"),
              0);
    EXPECT_TRUE(live.upgraded());
    EXPECT_EQ(live.take("\x88\x80 more frames \r\n\r\n"), 0);
}

// carId runs from 0 to 99, and lapCount from 0 to 60, which may exceed the laps array. Laps are
// whole hundredths from 0 to 999.99 seconds.
LapData randomRun(std::mt19937& engine) {
    LapData d;
    d.carId = static_cast<std::uint8_t>(engine() % 100);
    d.lapCount = static_cast<std::uint8_t>(engine() % 61);
    for (double& lap : d.laps) lap = static_cast<double>(engine() % 100000) / 100.0;
    return d;
}

// For random runs the JSON carries carId, lapCount and each lap up to the smaller of lapCount and
// the array size, with seconds equal to the stored double. The memo keeps its non-ASCII bytes and
// an empty path becomes null. The comparison appears only when set, named by its file name alone.
TEST(PitState, CarriesEveryLapOfRandomRuns) {
    std::mt19937 engine(1022);
    for (int i = 0; i < 200; ++i) {
        PitState state;
        state.shown =
            PitRun{viewRun(randomRun(engine)), "memo " + std::to_string(i) + " \xE3\x81\x82", ""};
        if (i % 2) {
            state.comparison = PitRun{viewRun(randomRun(engine)), "", "/runs/day/other.krt"};
        }
        const auto j = nlohmann::json::parse(pitStateJson(state));
        const LapData& d = state.shown->run.data;
        const auto& run = j["shown"]["run"];
        ASSERT_EQ(run["carId"], d.carId);
        ASSERT_EQ(run["lapCount"], d.lapCount);
        ASSERT_EQ(run["laps"].size(), std::min<std::size_t>(d.lapCount, d.laps.size()));
        for (std::size_t k = 0; k < run["laps"].size(); ++k)
            EXPECT_EQ(run["laps"][k]["seconds"].get<double>(), d.laps[k]);
        EXPECT_EQ(j["shown"]["memo"], state.shown->memo);
        EXPECT_EQ(j["shown"]["path"], nullptr);
        if (state.comparison) {
            EXPECT_EQ(j["comparison"]["run"]["carId"], state.comparison->run.data.carId);
            EXPECT_EQ(j["comparison"]["name"], "other.krt");
        } else {
            EXPECT_TRUE(j["comparison"].is_null());
        }
    }
}

// Of five entries, runsOfDay keeps the four of 10 December in time order, the unreadable 16:00 one
// last and without statistics. cars lists car 3 before car 7. Car 7's trend holds only that day's
// runs in time order, 32.25 then 31.5, leaving out the earlier 30.0.
TEST(PitState, DayRunsAndEachCarsTrend) {
    LibraryListing listing;
    listing.ok = true;
    auto entry = [](std::string path, LocalTime when, std::optional<int> car, double best) {
        LibraryEntry e;
        e.path = std::move(path);
        e.downloaded = when;
        e.carId = car;
        // Only entries given a best get content and statistics; broken.krt, given 0, gets neither.
        if (best > 0) {
            e.content = DataFileContent{};
            e.statistics.counted = 3;
            e.statistics.best = best;
            e.confirmedBest = best;
            e.statistics.average = best + 1;
        }
        return e;
    };
    const LocalTime today{2026, 12, 10, 14, 0, 0};
    listing.entries = {
        entry("2026-12-10/150000-car07.krt", {2026, 12, 10, 15, 0, 0}, 7, 31.5),
        entry("2026-12-09/150000-car07.krt", {2026, 12, 9, 15, 0, 0}, 7, 30.0),
        entry("2026-12-10/140000-car07.krt", {2026, 12, 10, 14, 0, 0}, 7, 32.25),
        entry("2026-12-10/141000-car03.krt", {2026, 12, 10, 14, 10, 0}, 3, 29.0),
        entry("2026-12-10/broken.krt", {2026, 12, 10, 16, 0, 0}, std::nullopt, 0),
    };
    PitState state;
    state.day = today;
    state.dayRuns = runsOfDay(listing, today);
    ASSERT_EQ(state.dayRuns.size(), 4u);
    const auto j = nlohmann::json::parse(pitStateJson(state));
    EXPECT_TRUE(j["shown"].is_null());
    EXPECT_EQ(j["day"], "2026-12-10");
    std::vector<std::string> names;
    for (const auto& r : j["dayRuns"]) names.push_back(r["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"140000-car07.krt", "141000-car03.krt",
                                               "150000-car07.krt", "broken.krt"}));
    EXPECT_FALSE(j["dayRuns"][3]["readable"]);
    EXPECT_TRUE(j["dayRuns"][3]["statistics"].is_null());
    ASSERT_EQ(j["cars"].size(), 2u);
    EXPECT_EQ(j["cars"][0]["carId"], 3);
    EXPECT_EQ(j["cars"][1]["carId"], 7);
    ASSERT_EQ(j["cars"][1]["trend"].size(), 2u);
    EXPECT_EQ(j["cars"][1]["trend"][0]["best"], 32.25);
    EXPECT_EQ(j["cars"][1]["trend"][1]["best"], 31.5);
}

// The day's list and a car's trend give a run's best as its personal best would count it:
// a double press and the lap it shortened are no laps driven.
TEST(PitState, ADoublePressIsNeverARunsBestOfTheDay) {
    // doublePressRun holds a double press and the lap it shortened. Both the day's list and the
    // car's trend must report 52.19, the best counted without them.
    test::TempDir dir("korimet-pit");
    const LocalTime when{2026, 12, 10, 9, 0, 0};
    ASSERT_TRUE(keepRun(dir.path().string(), test::doublePressRun(), when));
    PitState state;
    state.day = when;
    state.dayRuns = runsOfDay(scanLibrary(dir.path().string()), when);
    const auto j = nlohmann::json::parse(pitStateJson(state));
    ASSERT_EQ(j["dayRuns"].size(), 1u);
    EXPECT_EQ(j["dayRuns"][0]["statistics"]["best"], 52.19);
    ASSERT_EQ(j["cars"].size(), 1u);
    ASSERT_EQ(j["cars"][0]["trend"].size(), 1u);
    EXPECT_EQ(j["cars"][0]["trend"][0]["best"], 52.19);
}

}  // namespace
}  // namespace korimet::pit

namespace korimet::pit {
namespace {

// Scripts that follow the pit view read the shown run exactly as korimet-cli prints it.
TEST(PitState, ShowsTheRunAsShowJsonPrintsIt) {
    // A run written with writeDataFileBytes is printed by the CLI's show --json and also put in a
    // PitState with its absolute path. statistics, raceLongerThanRun and date are erased from the
    // page's shown run before comparing; the date is first checked to have the 19 characters of a
    // timestamp to the second. The CLI's path and Label3 are replaced by the bare file name, which
    // is what the page holds there, and all else must be equal.
    test::TempDir dir("korimet-pit");
    std::mt19937 engine(31);
    for (int i = 0; i < 5; ++i) {
        const LapData data = randomRun(engine);
        const std::string memo = "memo " + std::to_string(i);
        const DataFileWriteResult bytes = writeDataFileBytes(data, memo);
        ASSERT_TRUE(bytes);
        const std::filesystem::path file = dir.path() / ("run" + std::to_string(i) + ".krt");
        test::writeBytes(file, *bytes.bytes);
        const test::CliResult shown = test::runCli("show --json " + test::quoted(file));
        ASSERT_EQ(shown.status, 0);

        PitState state;
        state.shown = PitRun{viewRun(data), memo, std::filesystem::absolute(file).string()};
        auto j = nlohmann::json::parse(pitStateJson(state))["shown"];
        j.erase("statistics");
        EXPECT_EQ(j["date"].get<std::string>().size(), 19u) << j["date"];
        j.erase("date");
        j.erase("raceLongerThanRun");
        // The page names the file and never its folder.
        auto expected = nlohmann::json::parse(shown.out);
        const std::string name = file.filename().string();
        expected["path"] = name;
        expected["labels"]["Label3"] = name;
        EXPECT_EQ(j, expected);
    }
}

}  // namespace
}  // namespace korimet::pit

namespace korimet::pit {
namespace {

// A folder name as a racer's laptop may have it: a user's name, spaces, accents, Japanese.
std::string randomFolderName(std::mt19937& engine) {
    // The pieces are ASCII letters, a digit, space and punctuation, plus multi-byte UTF-8
    // characters. The fixed u and x around 6 to 13 pieces mean a name never begins or ends with a
    // space.
    static const std::vector<std::string> pieces = {"a",
                                                    "k",
                                                    "Q",
                                                    "z",
                                                    "7",
                                                    " ",
                                                    "_",
                                                    "-",
                                                    "'",
                                                    "\xC3\xA9",
                                                    "\xC3\xB8",
                                                    "\xE3\x81\x82",
                                                    "\xE5\xA4\xAA",
                                                    "\xE9\x83\x8E",
                                                    "\xD0\x96",
                                                    "\xCE\xBB"};
    std::string name = "u";
    const int length = 6 + static_cast<int>(engine() % 8);
    for (int i = 0; i < length; ++i) name += pieces[engine() % pieces.size()];
    return name + "x";
}

// Whatever library folder a racer keeps, neither the shown run, the compared one nor the
// day's runs bring a piece of it to the page: names and dates only.
TEST(PitState, NoPartOfTheLibraryFolderReachesThePage) {
    // Each round nests the library one to three random folders deep in a temporary folder. It
    // keeps three runs: one on 9 December, then two on the 10th at 10:00 and 11:00. It also saves
    // a run with saveDataFile under another random folder inside the library, and the day's list
    // holds the three runs of the 10th. The JSON must contain none of the folder names, nor the
    // temporary folder's parent with its slash. Dates shown are the runs' own: 10:00 for the kept
    // run and 12:00 for the one named 120000.
    std::mt19937 engine(4711);
    for (int round = 0; round < 25; ++round) {
        test::TempDir dir("korimet-pit");
        std::vector<std::string> folders = {dir.path().filename().string()};
        std::filesystem::path library = dir.path();
        for (int depth = 1 + static_cast<int>(engine() % 3); depth > 0; --depth) {
            folders.push_back(randomFolderName(engine));
            library /= folders.back();
        }
        const LocalTime today{2026, 12, 10, 9, 0, 0};
        std::vector<std::string> kept;
        for (int run = 0; run < 3; ++run) {
            const LocalTime when{2026, 12, run == 0 ? 9 : 10, 9 + run, 0, 0};
            const KeptRun k = keepRun(library.string(), randomRun(engine), when, "k3mx");
            ASSERT_TRUE(k) << library;
            kept.push_back(k.path);
        }
        // A run filed below a folder of the racer's own inside the library.
        folders.push_back(randomFolderName(engine));
        const std::filesystem::path own = library / folders.back() / "2026-12-10";
        std::filesystem::create_directories(own);
        ASSERT_TRUE(saveDataFile((own / "120000-car07.krt").string(), randomRun(engine), "x"));

        PitState state;
        state.day = today;
        state.dayRuns = runsOfDay(scanLibrary(library.string()), today);
        ASSERT_EQ(state.dayRuns.size(), 3u);
        state.shown = PitRun{viewRun(randomRun(engine)), "memo", kept[1]};
        state.comparison =
            PitRun{viewRun(randomRun(engine)), "", (own / "120000-car07.krt").string()};
        const std::string json = pitStateJson(state);
        for (const std::string& folder : folders) {
            EXPECT_EQ(json.find(folder), std::string::npos) << folder << " in " << json;
        }
        EXPECT_EQ(json.find(dir.path().parent_path().string() + "/"), std::string::npos) << json;
        const auto j = nlohmann::json::parse(json);
        EXPECT_EQ(j["shown"]["path"], pit::runName(kept[1]));
        EXPECT_EQ(j["shown"]["date"], "2026-12-10T10:00:00");
        EXPECT_EQ(j["comparison"]["name"], "120000-car07.krt");
        EXPECT_EQ(j["comparison"]["date"], "2026-12-10T12:00:00");
    }
}

// Each run of the day against its car's personal best before it: the best of earlier days,
// then of the day's runs before it. A suspect best is neither a new best nor the bar.
TEST(PitState, EachRunStandsAgainstItsCarsBestBeforeIt) {
    // Builds an entry whose raw best may differ from its confirmed best; suspectLaps is 1 exactly
    // when they differ or nothing is confirmed. The path is made from day and hour, so 10 December
    // at 9:00 gives x/109.krt.
    auto entry = [](LocalTime when, int car, std::optional<double> confirmed, double best) {
        LibraryEntry e;
        e.path = "x/" + std::to_string(when.day) + std::to_string(when.hour) + ".krt";
        e.downloaded = when;
        e.carId = car;
        e.content = DataFileContent{};
        e.statistics.counted = 10;
        e.statistics.best = best;
        e.confirmedBest = confirmed;
        e.suspectLaps = confirmed && *confirmed == best ? 0 : 1;
        return e;
    };
    const std::vector<LibraryEntry> entries = {
        entry({2026, 12, 1, 9, 0, 0}, 7, 52.40, 52.40),    // an earlier day
        entry({2026, 12, 3, 9, 0, 0}, 7, 52.10, 52.10),    // the best before the day
        entry({2026, 12, 10, 9, 0, 0}, 7, 52.30, 52.30),   // slower
        entry({2026, 12, 10, 10, 0, 0}, 7, 52.05, 52.05),  // a new best
        entry({2026, 12, 10, 11, 0, 0}, 7, 52.20, 2.40),   // a double press is not a best
        entry({2026, 12, 10, 12, 0, 0}, 7, 52.00, 52.00),  // beats the day's new best
        entry({2026, 12, 10, 13, 0, 0}, 3, 49.00, 49.00),  // a car's first run ever
        entry({2026, 12, 10, 14, 0, 0}, 3, 48.00, 48.00),
        entry({2026, 12, 11, 9, 0, 0}, 7, 40.00, 40.00),  // a later day counts for nothing
    };
    // Traced: 9:00's 52.30 stands against 52.10 from 3 December and is no best, and 10:00's 52.05
    // beats it. 11:00's raw 2.40 is a double press, so its confirmed 52.20 counts: it is no best,
    // is flagged unconfirmed, and the bar stays 52.05. 12:00's 52.00 beats that. Car 3's first run
    // has no bar and its second beats 49.00. The 11 December run is neither listed nor a bar.
    struct Expected {
        std::optional<double> before;
        bool newBest;
        bool unconfirmed;
    } const expected[] = {{52.10, false, false},        {52.10, true, false},
                          {52.05, false, true},         {52.05, true, false},
                          {std::nullopt, false, false}, {49.00, true, false}};
    PitState state;
    // Midnight of 10 December selects the six runs of that day from the plain entry list.
    state.dayRuns = runsOfDay(entries, LocalTime{2026, 12, 10, 0, 0, 0});
    const auto runs = nlohmann::json::parse(pitStateJson(state))["dayRuns"];
    ASSERT_EQ(runs.size(), std::size(expected));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto& pb = runs[i]["personalBest"];
        if (expected[i].before) {
            EXPECT_EQ(pb["before"], *expected[i].before) << i;
        } else {
            EXPECT_TRUE(pb["before"].is_null()) << i;
        }
        EXPECT_EQ(pb["newBest"], expected[i].newBest) << i;
        EXPECT_EQ(runs[i]["bestUnconfirmed"], expected[i].unconfirmed) << i;
        EXPECT_EQ(runs[i]["suspectLaps"], expected[i].unconfirmed ? 1 : 0) << i;
    }
}

// raceLongerThanRun is true when the race minutes exceed the summed laps. 120 seconds of race
// against 120.0 of laps is false, against 119.9 true. Three short laps total 21.15 against 60, so
// true, while 90 against 60 is false, and 0 minutes means no race. With an empty path the date is
// null.
TEST(PitState, SaysWhenTheRaceIsLongerThanTheRun) {
    struct Case {
        std::uint8_t raceMinutes;
        std::initializer_list<double> laps;
        bool longer;
    } const cases[] = {
        {0, {60.0, 60.0}, false},        // no race
        {2, {60.0, 60.0}, false},        // exactly the run
        {2, {60.0, 59.9}, true},         // a tenth short
        {1, {7.12, 7.05, 6.98}, true},   // short laps, a minute's race
        {1, {30.0, 30.0, 30.0}, false},  // more than enough
    };
    for (const Case& c : cases) {
        PitState state;
        state.shown =
            PitRun{viewRun(test::runWithLaps(c.laps, kNoTargetTime, c.raceMinutes)), "", ""};
        const auto j = nlohmann::json::parse(pitStateJson(state));
        EXPECT_EQ(j["shown"]["raceLongerThanRun"], c.longer) << int(c.raceMinutes);
        EXPECT_TRUE(j["shown"]["date"].is_null());
    }
}

}  // namespace
}  // namespace korimet::pit
