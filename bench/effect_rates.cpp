// How often the effect comparison calls a setting's difference likely on generated seasons: a
// known effect of 0, 0.2, 0.5 and 1 % of the lap, 4, 8 and 16 runs of each value. With no
// effect every likely is a false one; with an effect a likely of the wrong sign is counted
// apart.
//
//   korimet_effect_rates [SEASONS] [SEED] [kart|mini4wd] [LEVEL]
//       SEASONS per cell (1000), the interval's LEVEL (the comparison's own)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "setup/effect/effect.h"
#include "setup/effect/season_generator.h"

namespace {

using namespace korimet;

struct Rates {
    int likely = 0;     // with the sign of the effect (either sign with none)
    int wrongSign = 0;  // likely, but the change called slower
    int undecided = 0;  // too few runs, never the same day, no laps
};

std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

Rates measure(SeasonPlan plan, int seasons, std::uint64_t seed, double level) {
    Rates rates;
    for (int s = 0; s < seasons; ++s) {
        const auto runs = generateSeason(plan, mix(seed ^ mix(static_cast<std::uint64_t>(s))));
        const auto values = compareValues(runs, level);
        const ValueEffect* other = nullptr;
        for (const auto& v : values) {
            if (v.verdict != EffectVerdict::Reference) other = &v;
        }
        if (!other ||
            (other->verdict != EffectVerdict::Likely && other->verdict != EffectVerdict::Noise)) {
            ++rates.undecided;
            continue;
        }
        if (other->verdict != EffectVerdict::Likely) continue;
        // The change made laps shorter: its difference is negative when the other value is
        // the reference, positive when it is.
        const bool afterFaster =
            other->value == kSeasonAfter ? *other->difference < 0.0 : *other->difference > 0.0;
        if (afterFaster || plan.effect == 0.0) {
            ++rates.likely;
        } else {
            ++rates.wrongSign;
        }
    }
    return rates;
}

}  // namespace

int main(int argc, char** argv) {
    const int seasons = argc > 1 ? std::atoi(argv[1]) : 1000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20;
    const bool mini = argc > 3 && std::strcmp(argv[3], "mini4wd") == 0;
    const double level = argc > 4 ? std::atof(argv[4]) : kEffectLevel;
    if (seasons <= 0 || (argc > 3 && !mini && std::strcmp(argv[3], "kart") != 0) ||
        !(level > 0.0 && level < 1.0)) {
        std::fprintf(stderr,
                     "usage: korimet_effect_rates [SEASONS] [SEED] [kart|mini4wd] [LEVEL]\n");
        return 2;
    }
    const std::vector<double> effects{0.0, 0.002, 0.005, 0.01};
    const std::vector<int> perValue{4, 8, 16};
    std::printf(
        "%d seasons a cell, %s, seed %llu, %.1f %% intervals: %% of seasons called likely\n",
        seasons, mini ? "mini-4WD" : "kart", static_cast<unsigned long long>(seed), 100.0 * level);
    std::printf("%-16s %12s %12s %12s %12s\n", "runs per value", "0 % (false)", "0.2 %", "0.5 %",
                "1 %");
    std::vector<std::string> notes;
    for (const int n : perValue) {
        std::printf("%-16d", n);
        for (std::size_t i = 0; i < effects.size(); ++i) {
            SeasonPlan plan;
            plan.kind = mini ? RunKind::MiniFourWheelDrive : RunKind::Kart;
            plan.runsPerValue = n;
            plan.effect = effects[i];
            const auto r =
                measure(plan, seasons, mix(seed + 1000 * static_cast<std::uint64_t>(n) + i), level);
            std::printf(" %10.1f %%", 100.0 * r.likely / seasons);
            if (r.wrongSign > 0 || r.undecided > 0) {
                char note[160];
                std::snprintf(note, sizeof note,
                              "%d runs, %.1f %%: %d likely with the wrong sign, %d undecided", n,
                              100.0 * effects[i], r.wrongSign, r.undecided);
                notes.emplace_back(note);
            }
        }
        std::printf("\n");
    }
    for (const auto& note : notes) std::printf("%s\n", note.c_str());
    return 0;
}
