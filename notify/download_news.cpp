/*
 * Turns what the timer delivers into news values: the car's earlier personal best taken from the
 * library's rows, a kept run judged against it, and a dropped frame with its reason.
 */
#include "notify/download_news.h"

namespace korimet::notify {

std::optional<double> personalBestOf(const std::vector<LibraryEntry>& entries, int carId,
                                     const std::string& exceptPath) {
    // Positions of the car's rows, leaving out the run's own path; personalBestEntry answers with
    // a place in this list, which is mapped back to a row.
    std::vector<int> among;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LibraryEntry& e = entries[i];
        if (e.carId != carId || e.path == exceptPath) continue;
        among.push_back(static_cast<int>(i));
    }
    const std::optional<std::size_t> at = personalBestEntry(entries, among);
    if (!at) return std::nullopt;
    return entries[static_cast<std::size_t>(among[*at])].confirmedBest;
}

DownloadNews keptRunNews(const RunView& run, std::optional<double> personalBefore) {
    DownloadNews news;
    news.kind = NewsKind::RunKept;
    RunNews& r = news.run;
    r.carId = run.data.carId;
    r.laps = run.statistics.counted;
    r.best = run.confirmedBest;
    r.personalBefore = personalBefore;
    // Strict: a best equal to the earlier one, or no earlier best at all, is no new personal best.
    r.newPersonalBest = r.best && personalBefore && *r.best < *personalBefore;
    r.lapsToCheck = run.suspectCount();
    return news;
}

DownloadNews droppedFrameNews(DropReason reason) {
    DownloadNews news;
    news.kind = NewsKind::FrameDropped;
    news.reason = reason;
    return news;
}

}  // namespace korimet::notify
