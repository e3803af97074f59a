/*
 * Reads, merges and writes a library's car names file: a first line of magic and version, then
 * "car = name" lines. loadCarNames reads the library's own file and then its conflict copies,
 * newest name first. A copy only fills cars not yet named, and the copy that named each car is
 * recorded. setCarName edits the map in memory, and saveCarNames writes the whole map durably.
 * saveCarNamesOver first rereads the file and refuses with Changed when the file differs from what
 * the caller saw. A missing file reads as empty names.
 */
#include "setup/car_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <utility>

#include "files/conflict_copies.h"
#include "files/durable_write.h"

namespace korimet {

namespace {

constexpr std::string_view kMagic = "korimet-cars";

SetupFileError failure(SetupFileErrorCode code, std::string_view path, int line = 0) {
    return {code, std::string(path), line, 0, {}};
}

std::optional<int> carNumber(std::string_view text) {
    int car = 0;
    // from_chars would accept a leading minus, so both signs are refused and only plain digits
    // count.
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), car);
    // The whole text must be digits; "12a" stops early and is refused. Overflow sets ec, and
    // numbers above kMaxCarNumber are refused.
    if (ec != std::errc{} || end != text.data() + text.size() || car > kMaxCarNumber)
        return std::nullopt;
    return car;
}

// Conflict copies of the names file in the library folder, newest last.
std::vector<std::string> copiesIn(const std::string& folder) {
    std::vector<std::string> copies;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    // If the folder cannot be opened, there are no copies rather than an error.
    if (fd < 0) return copies;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return copies;
    }
    while (const dirent* item = ::readdir(dir)) {
        const std::string name = item->d_name;
        if (conflictOriginal(name) == kCarNamesFileName) copies.push_back(name);
    }
    ::closedir(dir);
    // Copies are sorted by name. loadCarNames walks them in reverse.
    std::sort(copies.begin(), copies.end());
    return copies;
}

struct CarNamesFile {
    std::optional<CarNames> names;  // none: no file, or one that could not be read
    SetupFileError error;
};

CarNamesFile readCarNamesFile(const std::string& path) {
    CarNamesFile file;
    bool missing = false;
    const auto bytes = readSetupTextFile(path, kMaxCarNamesBytes, missing, file.error);
    // A missing file gives empty names, not none, so a new library starts with no names.
    if (missing) {
        file.names.emplace();
        return file;
    }
    // Any other read failure leaves names as none, with the error that readSetupTextFile set.
    if (!bytes) return file;
    CarNamesRead parsed = parseCarNames(*bytes, path);
    file.error = parsed.error;
    if (!parsed.error) file.names = std::move(parsed.names);
    return file;
}

}  // namespace

std::string carNamesPath(const std::string& libraryFolder) {
    return libraryFolder + "/" + std::string(kCarNamesFileName);
}

std::string carNamesBytes(const CarNames& names) {
    // A car with an empty name is written as "N =" with nothing after it. Otherwise the name is
    // escaped, so car 5 gets "5 = " followed by its escaped name.
    std::string bytes = std::string(kMagic) + " " + std::to_string(kCarNamesVersion) + "\n";
    for (const auto& [car, name] : names.names) {
        bytes += std::to_string(car);
        bytes += name.empty() ? " =" : " = " + escapeSetupText(name, false);
        bytes += "\n";
    }
    return bytes;
}

CarNamesRead parseCarNames(std::string_view bytes, std::string_view path) {
    CarNamesRead read;
    const std::vector<std::string_view> lines = setupTextLines(bytes);
    read.error = checkVersionLine(lines.empty() ? std::string_view() : lines[0], kMagic,
                                  kCarNamesVersion, SetupFileErrorCode::NotCarNames, path);
    if (read.error) return read;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        if (lines[i].find_first_not_of(" \t") == std::string_view::npos) continue;
        std::string number;
        std::string name;
        if (const SetupFileErrorCode problem = parseNoteLine(lines[i], number, name);
            problem != SetupFileErrorCode::None) {
            // A bad line empties every name read so far, so a partial map is never returned.
            read.names = {};
            read.error = failure(problem, path, lineNumber);
            return read;
        }
        const std::optional<int> car = carNumber(number);
        // A repeated car number is refused as BadCar at its second line, just like an unreadable
        // number.
        if (!car || !read.names.names.emplace(*car, std::move(name)).second) {
            read.names = {};
            read.error = failure(SetupFileErrorCode::BadCar, path, lineNumber);
            return read;
        }
    }
    return read;
}

CarNamesRead loadCarNames(const std::string& libraryFolder) {
    CarNamesRead read;
    CarNamesFile own = readCarNamesFile(carNamesPath(libraryFolder));
    read.error = own.error;
    read.fileNames = own.names;
    // Even when the own file fails, the copies are still merged into the empty names.
    if (own.names) read.names = std::move(*own.names);
    read.copies = copiesIn(libraryFolder);
    // Newest copy first, so that it gives a car the name before older ones can.
    for (auto it = read.copies.rbegin(); it != read.copies.rend(); ++it) {
        CarNamesFile copy = readCarNamesFile(libraryFolder + "/" + *it);
        if (!copy.names) {
            // An unreadable copy is recorded and skipped; the remaining copies are still read.
            read.copyErrors.push_back(std::move(copy.error));
            continue;
        }
        for (auto& [car, name] : copy.names->names) {
            // emplace never overwrites. The own file beats any copy and a newer copy beats an
            // older one. A car listed with an empty name still blocks the copies.
            if (read.names.names.emplace(car, name).second) read.fromCopy.emplace(car, *it);
        }
    }
    return read;
}

std::optional<std::string> carName(const CarNames& names, int car) {
    const auto found = names.names.find(car);
    // A car listed with an empty name counts as unnamed.
    if (found == names.names.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

bool setCarName(CarNames& names, int car, std::string_view name) {
    if (car < 0 || car > kMaxCarNumber) return false;
    const auto found = names.names.find(car);
    // A car never named needs no line for having no name.
    if (found == names.names.end()) {
        // Clearing a car that was never named changes nothing and returns false.
        if (name.empty()) return false;
        names.names.emplace(car, std::string(name));
        return true;
    }
    // Setting the same name returns false. Clearing a named car keeps its entry with an empty
    // name.
    if (found->second == name) return false;
    found->second = name;
    return true;
}

SetupFileError saveCarNames(const std::string& libraryFolder, const CarNames& names) {
    const std::string path = carNamesPath(libraryFolder);
    for (const auto& [car, name] : names.names)
        if (car < 0 || car > kMaxCarNumber) return failure(SetupFileErrorCode::BadCar, path);
    const auto written = writeFileDurably(path, carNamesBytes(names), ExistingFile::Replace);
    if (written.status == DurableWrite::Status::NotAFile)
        return failure(SetupFileErrorCode::NotReplaced, path);
    // Other write failures carry the write's error in the fourth field.
    if (!written) return {SetupFileErrorCode::CannotSave, path, 0, written.error, {}};
    return {};
}

SetupFileError saveCarNamesOver(const CorrectionLock& /*held*/, const std::string& libraryFolder,
                                const std::optional<CarNames>& seen, const CarNames& names) {
    const CarNamesFile now = readCarNamesFile(carNamesPath(libraryFolder));
    // Not a change by another program: the file cannot be read, and that is the news.
    if (!now.names && seen) return now.error;
    // Compares whole optional maps. If the caller saw none and the file still cannot be read, the
    // two nones are equal and the save goes ahead.
    if (now.names != seen) return failure(SetupFileErrorCode::Changed, carNamesPath(libraryFolder));
    return saveCarNames(libraryFolder, names);
}

}  // namespace korimet
