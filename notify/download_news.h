#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "corrections/run_view.h"
#include "library/run_library.h"

// What is said when something arrives from the timer, as codes and values: a run kept, with
// its best against the car's personal best and the laps to check, or a frame dropped and why.
// The words are made where they are shown (news_words.h), in the reader's language.
namespace korimet::notify {

enum class NewsKind { RunKept, FrameDropped };

// Why a frame from the timer was not taken.
enum class DropReason { BadChecksum };

struct RunNews {
    int carId = 0;
    int laps = 0;                          // counted laps
    std::optional<double> best;            // the confirmed best; none when every lap is refused
    std::optional<double> personalBefore;  // the car's personal best before this run
    bool newPersonalBest = false;          // the confirmed best beats an earlier personal best
    int lapsToCheck = 0;                   // suspect laps
    friend bool operator==(const RunNews&, const RunNews&) = default;
};

struct DownloadNews {
    NewsKind kind = NewsKind::RunKept;
    RunNews run;                                  // RunKept
    DropReason reason = DropReason::BadChecksum;  // FrameDropped
    friend bool operator==(const DownloadNews&, const DownloadNews&) = default;
};

// The car's personal best among the library's rows, the run kept at `exceptPath` (relative to
// the library, as the rows name it) left out: the same rule as the library's mark, a suspect
// lap never setting it.
std::optional<double> personalBestOf(const std::vector<LibraryEntry>& entries, int carId,
                                     const std::string& exceptPath);

// A kept run, judged against the personal best before it. A first run of a car beats nothing:
// only a best better than an earlier one is news.
DownloadNews keptRunNews(const RunView& run, std::optional<double> personalBefore);

DownloadNews droppedFrameNews(DropReason reason);

}  // namespace korimet::notify
