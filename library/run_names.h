#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/conflict_copies.h"
#include "lapdata/lap_data.h"

// What a run's file name and laps say about it beyond the library's own pattern: the copies a
// synchronising tool makes when two laptops wrote one name, the tag that keeps two laptops'
// names apart, and the run's identity, which no name carries.
namespace korimet {

// A short tag of one installation, put into the names of the runs it keeps so that two
// laptops sharing a library never write one name: four characters of a-z and 2-9, the first
// a letter (so that it never reads as an attempt number).
inline constexpr std::size_t kMachineTagLength = 4;
bool validMachineTag(std::string_view tag);
// A tag made from random bits.
std::string machineTagFrom(std::uint64_t randomBits);

// In a kept name, after the car and the tag: the date and time were guessed (an imported
// file whose name held none), not read off a download.
inline constexpr std::string_view kGuessedMark = "guess";

// A run's identity: its record's seven leading fields and its counted laps as downloaded, as
// the data file writes them. Memo, corrections and file name are not part of it: two files
// with one identity hold the same run. Never 0.
std::uint64_t runIdentity(const LapData& downloaded);

// The date and time a file's name gives in one of the usual forms, where it gives one:
// "20261210_143512", "2026-12-10 14.35.12", "2026-12-10T14:35:12", "run_2026-12-10_14-35-12",
// "20261210143512". A date without a time gives none.
struct NameDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
std::optional<NameDateTime> dateTimeInName(std::string_view fileName);

}  // namespace korimet
