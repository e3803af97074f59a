#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "files/data_file.h"
#include "lapdata/lap_data.h"
#include "library/run_library.h"

// Runs of a track day kept in a library folder as the window keeps them, for the day sheet.
namespace korimet::test {

// `laps` laps round `pace` seconds in a pattern that does not repeat within a run, the fastest
// of them `pace` - 0.8 and the slowest `pace` + 1.4, the best three laps 10-12; car and target
// as given.
inline LapData lapsAround(double pace, int laps, std::uint8_t car = 7,
                          double target = kNoTargetTime) {
    LapData d;
    d.carId = car;
    d.targetTime = target;
    for (int i = 0; i < laps && i < kLapSlots; ++i)
        d.laps[static_cast<std::size_t>(i)] = pace - 0.8 + ((i + 14) * 37 % 23) / 10.0;
    d.lapCount = static_cast<std::uint8_t>(laps);
    return d;
}

// Kept under the library's name for its time and car; the path relative to the library.
inline std::string keepInLibrary(const std::filesystem::path& library, const LocalTime& when,
                                 const LapData& data, const std::string& memo) {
    const std::string relative = libraryNameCandidates(when, data.carId)(1);
    const std::filesystem::path path = library / relative;
    std::filesystem::create_directories(path.parent_path());
    if (!saveDataFile(path.string(), data, memo)) return {};
    return relative;
}

// A memo whose first line is long, in Japanese or English, then more lines.
inline std::string longMemo(int run, bool english) {
    const std::string first =
        english ? "Run " + std::to_string(run) +
                      ": dampers front #2 rear #3, gearing F 26T, braking 2 m later into turn 1; "
                      "ran wide on the exit three times, the rear steps out in the hairpin"
                : std::to_string(run) +
                      "本目: ダンパー前 #2 後 #3、ギア比 F 26T。1コーナーのブレーキを 2m 奥に。"
                      "立ち上がりで外に膨らむ周が 3 回、ヘアピンでリヤが出る";
    return first + "\r\nsecond line\r\nthird line";
}

// A busy day of car `car`: twelve runs of sixty laps from 08:30, every first memo line long,
// the best three of each at laps 10-12.
inline void keepBusyDay(const std::filesystem::path& library, const LocalTime& day, bool english,
                        std::uint8_t car = 7) {
    for (int run = 0; run < 12; ++run) {
        const int minutes = 8 * 60 + 30 + run * 45;
        keepInLibrary(library, {day.year, day.month, day.day, minutes / 60, minutes % 60, run},
                      lapsAround(62.0 - run * 0.1, 60, car, 61.5), longMemo(run + 1, english));
    }
}

}  // namespace korimet::test
