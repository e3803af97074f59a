#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/setup_file.h"

// A name for each car number, kept in the library folder (LIBRARY/cars.korimet) so that a team
// sharing the library shares the names. Text, UTF-8, LF:
//
//   korimet-cars 1
//   7 = Kart 7
//   12 = ミニ四駆 (息子)
//   3 =
//
// A name is written as a setup note's value is (escapeSetupText). A car with an empty name was
// named and then had its name taken away: kept so that a synchronising tool's older copy of the
// file cannot bring the name back.
namespace korimet {

inline constexpr int kCarNamesVersion = 1;
inline constexpr std::string_view kCarNamesFileName = "cars.korimet";
inline constexpr std::size_t kMaxCarNamesBytes = 256 * 1024;
inline constexpr int kMaxCarNumber = 255;

struct CarNames {
    std::map<int, std::string> names;  // car -> name; "" for a name taken away
    friend bool operator==(const CarNames&, const CarNames&) = default;
};

std::string carNamesPath(const std::string& libraryFolder);

std::string carNamesBytes(const CarNames& names);

struct CarNamesRead {
    CarNames names;
    SetupFileError error;  // of the file of the name; its names are then none
    // What the file of the name holds alone (none: it could not be read), for a change's
    // saveCarNamesOver.
    std::optional<CarNames> fileNames;
    // Synchronising tools' copies of the file read beside it (names in the folder), the cars
    // whose names came from one of them, and the copies that could not be read.
    std::vector<std::string> copies;
    std::map<int, std::string> fromCopy;
    std::vector<SetupFileError> copyErrors;
};
CarNamesRead parseCarNames(std::string_view bytes, std::string_view path = {});

// The names of the library. After two computers named cars at once, a synchronising tool keeps
// one file under the name and the other as a conflict copy: the file of the name wins for every
// car it has a line for; a car only copies name takes the name from the newest copy (the copies
// are named with their time, so the last name in order), so no name given anywhere is lost.
CarNamesRead loadCarNames(const std::string& libraryFolder);

// The name of a car, none when it has none.
std::optional<std::string> carName(const CarNames& names, int car);
// Names a car; an empty name takes the name away. False when nothing changed or the car is
// outside 0 to 255.
bool setCarName(CarNames& names, int car, std::string_view name);

// Writes the file so that the name only ever holds a whole file; a car outside 0 to 255 is
// refused (BadCar).
SetupFileError saveCarNames(const std::string& libraryFolder, const CarNames& names);

// A read-modify-write's write, under lockCorrections(carNamesPath(folder)) (a lock on the
// library folder): saves only while the file of the name still holds `seen` (nullopt: it could
// not be read); otherwise Changed.
SetupFileError saveCarNamesOver(const CorrectionLock& lock, const std::string& libraryFolder,
                                const std::optional<CarNames>& seen, const CarNames& names);

}  // namespace korimet
