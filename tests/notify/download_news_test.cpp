#include <gtest/gtest.h>

#include <string>

#include "notify/download_news.h"
#include "notify/news_words.h"

namespace korimet::notify {
namespace {

LapData run(int car, std::initializer_list<double> laps) {
    LapData d;
    d.carId = static_cast<std::uint8_t>(car);
    std::size_t i = 0;
    for (double lap : laps) d.laps[i++] = lap;
    d.lapCount = static_cast<std::uint8_t>(laps.size());
    return d;
}

LibraryEntry row(const std::string& path, int car, std::initializer_list<double> laps) {
    LibraryEntry e;
    e.path = path;
    e.carId = car;
    const RunView view = viewRun(run(car, laps));
    e.content = DataFileContent{};
    e.content->data = view.data;
    e.statistics = view.statistics;
    e.confirmedBest = view.confirmedBest;
    return e;
}

// The personal best is the car's lowest confirmed best among the other runs; only a confirmed
// best below it is a new one, and suspect laps are counted whatever the best.
TEST(DownloadNews, AKeptRunIsJudgedAgainstTheCarsEarlierRuns) {
    const std::vector<LibraryEntry> library = {
        row("2026-12-10/100000-car07.krt", 7, {7.40, 7.30}),
        row("2026-12-10/110000-car07.krt", 7, {7.25, 0.3, 7.5}),  // its 0.3 is no best
        row("2026-12-10/120000-car08.krt", 8, {6.10, 6.20}),
        row("2026-12-10/130000-car07.krt", 7, {7.00, 7.05}),  // the run just kept
    };
    const std::string kept = "2026-12-10/130000-car07.krt";
    const struct {
        const char* what;
        int car;
        std::initializer_list<double> laps;
        std::optional<double> before;
        bool newBest;
        int toCheck;
    } cases[] = {
        {"beats 7.25", 7, {7.00, 7.05}, 7.25, true, 0},
        {"equals it", 7, {7.25, 7.30}, 7.25, false, 0},
        {"slower", 7, {7.60, 7.50}, 7.25, false, 0},
        {"a double press below it", 7, {7.40, 0.4, 7.6, 7.5}, 7.25, false, 1},
        {"another car's first run", 9, {5.0, 5.1}, std::nullopt, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<double> before = personalBestOf(library, c.car, kept);
        EXPECT_EQ(before, c.before);
        const DownloadNews news = keptRunNews(viewRun(run(c.car, c.laps)), before);
        EXPECT_EQ(news.kind, NewsKind::RunKept);
        EXPECT_EQ(news.run.carId, c.car);
        EXPECT_EQ(news.run.laps, static_cast<int>(c.laps.size()));
        EXPECT_EQ(news.run.newPersonalBest, c.newBest);
        EXPECT_EQ(news.run.lapsToCheck, c.toCheck);
    }
}

// The command-line tool has English for every text it says; each holds the places its
// Japanese has.
TEST(NewsWords, EveryTextHasItsEnglishWithTheSamePlaces) {
    std::size_t count = 0;
    const char* const* marked = markedTexts(count);
    const Wording english = newsWordingFor(Language::English);
    ASSERT_GT(count, 0u);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string japanese = marked[i];
        const std::string words = english(marked[i]);
        EXPECT_NE(words, japanese) << japanese;
        for (const char* place : {"%1", "%2"}) {
            EXPECT_EQ(words.find(place) == std::string::npos,
                      japanese.find(place) == std::string::npos)
                << japanese;
        }
    }
}

}  // namespace
}  // namespace korimet::notify
