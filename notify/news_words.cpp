/*
 * Puts download news into words: wordsFor builds a title and a body from the marked texts through
 * a Wording and joins the body's parts with the separator text. The command-line tool's English is
 * a table of its own here. kMarked lists the same texts for markedTexts to hand out, and the two
 * lists have to be kept in step by hand.
 */
#include "notify/news_words.h"

#include <iterator>
#include <string_view>

#include "lapdata/lap_time.h"
#include "messages/message_words.h"
#include "notify/notify_texts.h"

namespace korimet::notify {

namespace {

namespace t = notifytexts;

struct Pair {
    const char* japanese;
    const char* english;
};

constexpr Pair kEnglish[] = {
    {t::kRunTitle, "run of car %1 received"},
    {t::kOneLap, "1 lap"},
    {t::kLaps, "%1 laps"},
    {t::kBest, "best %1"},
    {t::kNewPersonalBest, "new personal best (was %1)"},
    {t::kOneLapToCheck, "1 lap to check"},
    {t::kLapsToCheck, "%1 laps to check"},
    {t::kSeparator, ", "},
    {t::kDropTitle, "a transfer from the timer failed"},
    {t::kBadChecksum, "the data received has a bad checksum; send the run from the timer again."},
};

constexpr const char* kMarked[] = {
    t::kRunTitle,      t::kOneLap,      t::kLaps,      t::kBest,      t::kNewPersonalBest,
    t::kOneLapToCheck, t::kLapsToCheck, t::kSeparator, t::kDropTitle, t::kBadChecksum,
};

std::string englishWording(const char* japanese) {
    const std::string_view source = japanese;
    for (const Pair& pair : kEnglish) {
        if (source == pair.japanese) return pair.english;
    }
    return japanese;
}

std::string lap(double seconds) { return shortLapTimeOrPlaceholder(seconds); }

}  // namespace

// A dropped frame gives a title and the reason's text only. A kept run's body holds, in order, its
// laps (the one-lap text for exactly 1, the counted form otherwise, 0 included), its best, the
// earlier personal best when it was beaten, and the laps to check. For example, 12 laps, a best, a
// beaten earlier best and 2 laps to check read "12 laps, best …, new personal best (was …), 2 laps
// to check".
NewsWords wordsFor(const DownloadNews& news, const Wording& wording) {
    NewsWords words;
    if (news.kind == NewsKind::FrameDropped) {
        words.title = say(wording, t::kDropTitle);
        switch (news.reason) {
            case DropReason::BadChecksum:
                words.body = say(wording, t::kBadChecksum);
                break;
        }
        return words;
    }
    const RunNews& r = news.run;
    words.title = sayWith(wording, t::kRunTitle, {std::to_string(r.carId)});
    std::string body = r.laps == 1 ? say(wording, t::kOneLap)
                                   : sayWith(wording, t::kLaps, {std::to_string(r.laps)});
    const std::string separator = say(wording, t::kSeparator);
    if (r.best) body += separator + sayWith(wording, t::kBest, {lap(*r.best)});
    // personalBefore is tested again because it is read here; a news value with the flag set and
    // no earlier best says nothing of it.
    if (r.newPersonalBest && r.personalBefore) {
        body += separator + sayWith(wording, t::kNewPersonalBest, {lap(*r.personalBefore)});
    }
    if (r.lapsToCheck == 1) body += separator + say(wording, t::kOneLapToCheck);
    if (r.lapsToCheck > 1) {
        body += separator + sayWith(wording, t::kLapsToCheck, {std::to_string(r.lapsToCheck)});
    }
    words.body = body;
    return words;
}

std::string oneLine(const NewsWords& words) { return words.title + ": " + words.body; }

Wording newsWordingFor(Language language) {
    if (language == Language::Japanese) return japaneseWording;
    return englishWording;
}

const char* const* markedTexts(std::size_t& count) {
    count = std::size(kMarked);
    return kMarked;
}

}  // namespace korimet::notify
