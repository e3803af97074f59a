// Importing a season: a folder of N run files as another laptop or the timer's Windows software
// leaves them (day folders of library names, dated names, undated names in nested folders,
// Japanese memos, corrections beside some, a few copies and other memos of one run), imported
// by the real korimet-cli into an empty library, then the library listed with `runs --json`,
// then imported again. Each command's wall time and peak memory (the child's own, from wait4)
// are printed, and the import's time against the listing's.
//
// Usage: korimet_import_season [N...]            measure for each N (default 1000 10000)
//        korimet_import_season --make DIR N      only write a season of N files under DIR
//                                                (bench/import_season.sh times it with
//                                                /usr/bin/time -v)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "corrections/correction_file.h"
#include "corrections/lap_corrections.h"
#include "corrections/run_generator.h"
#include "files/data_file.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// N files under `season`, deterministic for N.
void makeSeason(const fs::path& season, int files) {
    std::mt19937_64 rng(static_cast<std::uint64_t>(files));
    korimet::RunGenerator runs(static_cast<std::uint64_t>(files) + 1);
    const char* memos[] = {
        "",           "雨、路面ウェット", "タイヤ新品 1.2 bar", "練習走行①\r\nｺｰﾅｰ3 注意～",
        "ギア 11/76", "dry, 23 C"};
    std::vector<std::string> made;
    for (int i = 0; i < files; ++i) {
        std::string bytes;
        // One file in twenty is a copy of an earlier one, one in twenty its run with another
        // memo: what two laptops' folders share.
        if (i > 0 && i % 20 == 7) {
            bytes = made[rng() % made.size()];
        } else if (i > 0 && i % 20 == 13) {
            const auto read = korimet::readDataFileBytes(made[rng() % made.size()], "x");
            bytes =
                *korimet::writeDataFileBytes(read.content->data, "別のメモ " + std::to_string(i))
                     .bytes;
        } else {
            korimet::LapData d =
                runs.run(i % 3 ? korimet::RunKind::Kart : korimet::RunKind::MiniFourWheelDrive,
                         korimet::PressFault::None)
                    .data;
            d.carId = static_cast<std::uint8_t>(1 + rng() % 40);
            bytes = *korimet::writeDataFileBytes(d, memos[rng() % std::size(memos)]).bytes;
            made.push_back(bytes);
        }
        const int day = i / 40;  // forty runs a day
        const int month = 1 + day / 28 % 12;
        const int dayOfMonth = 1 + day % 28;
        const int year = 2026 + day / (28 * 12);
        const int second = i % 40 * 90;
        const std::string hms = two(8 + second / 3600) + two(second / 60 % 60) + two(second % 60);
        fs::path path;
        switch (i % 3) {
            case 0:
                path = season / "laptop" /
                       (std::to_string(year) + "-" + two(month) + "-" + two(dayOfMonth)) /
                       (hms + "-car" + two(1 + i % 40) + ".krt");
                break;
            case 1:
                path = season / "windows" / two(month) /
                       ("run_" + std::to_string(year) + two(month) + two(dayOfMonth) + "_" + hms +
                        ".krt");
                break;
            default:
                path = season / "stick" / two(i % 7) / ("run-" + std::to_string(i) + ".krt");
                break;
        }
        write(path, bytes);
        if (i % 25 == 3) {
            korimet::RunCorrections steps(korimet::readDataFileBytes(bytes, "x").content->data);
            if (steps.apply({korimet::CorrectionKind::LeaveOut, 0}) ==
                korimet::CorrectionRefusal::None)
                write(korimet::correctionFilePath(path.string()),
                      korimet::correctionFileBytes(steps.downloaded(), steps.steps()));
        }
    }
}

struct Measured {
    double seconds = 0;
    long peakKilobytes = 0;
    int status = -1;
};

// The command with its output to /dev/null, in settings and data folders of its own.
Measured run(const std::vector<std::string>& args, const fs::path& home) {
    std::vector<std::string> env = {"LANG=C.UTF-8", "HOME=" + home.string(),
                                    "XDG_CONFIG_HOME=" + (home / "config").string(),
                                    "XDG_DATA_HOME=" + (home / "data").string()};
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Measured m;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) return m;
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peakKilobytes = usage.ru_maxrss;
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--make") {
        makeSeason(fs::path(argv[2]) / "season", std::atoi(argv[3]));
        return 0;
    }
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {1000, 10000};
    for (const int files : sizes) {
        char pattern[] = "/tmp/korimet-import-season-XXXXXX";
        if (!::mkdtemp(pattern)) return 1;
        const fs::path home = pattern;
        fs::create_directories(home / "config");
        fs::create_directories(home / "data");
        makeSeason(home / "season", files);
        const std::string library = (home / "library").string();
        const std::string cli = KORIMET_CLI;
        // The source's bytes in the page cache, as after the first look at a stick.
        run({"/usr/bin/find", (home / "season").string(), "-type", "f", "-exec", "cat", "{}", "+"},
            home);
        const Measured import =
            run({cli, "import", (home / "season").string(), "--library", library, "--json"}, home);
        const Measured runs = run({cli, "runs", "--library", library, "--json"}, home);
        const Measured again =
            run({cli, "import", (home / "season").string(), "--library", library, "--json"}, home);
        std::printf(
            "%d files: import %.2f s (%ld KiB peak, exit %d), runs --json %.2f s (%ld KiB "
            "peak), import again %.2f s (%ld KiB peak); import / runs --json = %.2f\n",
            files, import.seconds, import.peakKilobytes, import.status, runs.seconds,
            runs.peakKilobytes, again.seconds, again.peakKilobytes,
            runs.seconds > 0 ? import.seconds / runs.seconds : 0.0);
        std::fflush(stdout);
        fs::remove_all(home);
    }
    return 0;
}
