// korimet-cli listen --serve: the timer's line read and the pit view served by one process,
// over a pseudo-terminal and 127.0.0.1 only. Every wait is bounded.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QWebSocket>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "library/run_library.h"
#include "pit/pit_state.h"
#include "pit/serve_address.h"
#include "support/files.h"
#include "support/frames.h"
#include "support/pty.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace korimet::pit {
namespace {

using test::waitUntil;

// Each case is a `--serve` text and whether it is expected to parse; only accepted texts have
// their host and port checked. A bare port leaves the host empty, and "0" is a valid port. Hosts
// must be IPv4 or bracketed IPv6 addresses: host names, unbracketed IPv6, empty ports and octets
// above 255 are all refused.
TEST(ServeAddress, TakesPortsAndIpAddressesOnly) {
    struct Case {
        const char* text;
        bool taken;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"8765", true, "", 8765},
        {"0", true, "", 0},
        {"127.0.0.1:8080", true, "127.0.0.1", 8080},
        {"[::1]:65535", true, "::1", 65535},
        {"65536", false, "", 0},
        {"-1", false, "", 0},
        {"", false, "", 0},
        {"80a", false, "", 0},
        {"laptop.local:80", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {"::1:80", false, "", 0},
        {"[::1]", false, "", 0},
        {"[nonsense]:80", false, "", 0},
        {"999.0.0.1:80", false, "", 0},
    };
    for (const Case& c : cases) {
        const std::optional<ServeAddress> a = parseServeAddress(c.text);
        EXPECT_EQ(a.has_value(), c.taken) << c.text;
        // Host and port are compared only when the parse and the case both say taken. A case taken
        // by one side only is already reported by the check above, so its empty host and port 0
        // are never read.
        if (!a || !c.taken) continue;
        EXPECT_EQ(a->host, c.host) << c.text;
        EXPECT_EQ(a->port, c.port) << c.text;
    }
    EXPECT_EQ(pitUrl("192.168.4.1", 8765, "K7M2QX"), "http://192.168.4.1:8765/?code=K7M2QX");
    EXPECT_EQ(pitUrl("::1", 80, "K7M2QX"), "http://[::1]:80/?code=K7M2QX");
}

// The listener started on a pseudo-terminal, serving on 127.0.0.1 with a port of its choosing.
class ServeListenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        startListening({"--out", QString::fromStdString(dir.path().string())},
                       QProcessEnvironment::systemEnvironment());
    }
    // Runs the CLI on the pseudo-terminal with the given options and environment, then reads
    // stderr until the "pit view:" line gives the chosen port and the six-character code. Port 0
    // lets the process pick a free port. The code's character class leaves out 0, 1, I, L and O.
    void startListening(const QStringList& options, const QProcessEnvironment& environment) {
        ASSERT_TRUE(pty.ok());
        cli.setProgram(QStringLiteral(KORIMET_CLI));
        cli.setArguments(QStringList{"listen", pty.path()} + options +
                         QStringList{"--serve", "127.0.0.1:0"});
        cli.setProcessEnvironment(environment);
        cli.start();
        ASSERT_TRUE(cli.waitForStarted(5000));
        static const QRegularExpression line(
            R"(^pit view: http://127\.0\.0\.1:(\d+)/\?code=([23456789A-HJKMNP-Z]{6})$)",
            QRegularExpression::MultilineOption);
        // readAllStandardError drains what it returns, so stderr piles up in `errors` across
        // polls. The wait also ends when the process exits, so a failed start is seen at once and
        // its stderr printed.
        ASSERT_TRUE(waitUntil([&] {
            errors += cli.readAllStandardError();
            return line.match(QString::fromUtf8(errors)).hasMatch() ||
                   cli.state() == QProcess::NotRunning;
        })) << errors.toStdString();
        // Matched again against all of stderr so far, because the poll above may also have ended
        // on the process exiting.
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(errors));
        ASSERT_TRUE(m.hasMatch()) << errors.toStdString();
        port = m.captured(1).toInt();
        code = m.captured(2);
    }
    // Kills the listener only if the test has not already ended it, as the first test does with
    // terminate.
    void TearDown() override {
        if (cli.state() != QProcess::NotRunning) {
            cli.kill();
            cli.waitForFinished(5000);
        }
    }
    // Opens the page's live WebSocket with the port and code from the banner. Each non-empty text
    // message is parsed as JSON and appended to `states`, so states.back() is always the newest
    // push. Returns once the first state has arrived, so callers can read states.front().
    void openPage() {
        live = std::make_unique<QWebSocket>();
        QObject::connect(live.get(), &QWebSocket::textMessageReceived, [this](const QString& m) {
            if (!m.isEmpty()) states.push_back(nlohmann::json::parse(m.toStdString()));
        });
        live->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live?code=%2").arg(port).arg(code)));
        ASSERT_TRUE(waitUntil([&] { return !states.empty(); }));
    }
    // GET of `target`: the status and the body.
    std::pair<int, std::string> get(const QString& target) {
        // A raw HTTP/1.1 request over a plain socket; status 0 and an empty body mean no
        // connection within 3 s.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        if (!socket.waitForConnected(3000)) return {0, {}};
        socket.write("GET " + target.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray answer;
        // Reads in 20 ms slices until the headers and Content-Length bytes of body are in. If
        // either marker is still missing, it keeps waiting only while the socket stays connected.
        // For example, with the header end at offset 100 and Content-Length 50, it is done once
        // 154 bytes have arrived.
        waitUntil([&] {
            socket.waitForReadyRead(20);
            answer += socket.readAll();
            const int end = answer.indexOf("\r\n\r\n");
            const int length = answer.indexOf("Content-Length: ");
            if (end < 0 || length < 0) return socket.state() != QAbstractSocket::ConnectedState;
            // 16 is the length of "Content-Length: "; the value runs from there to the end of that
            // header line.
            const int size =
                answer.mid(length + 16, answer.indexOf("\r\n", length) - length - 16).toInt();
            return answer.size() >= end + 4 + size;
        });
        // In "HTTP/1.1 200 OK" the status code sits at bytes 9 to 11. Answers of 12 bytes or fewer
        // give 0.
        const int status = answer.size() > 12 ? answer.mid(9, 3).toInt() : 0;
        const int end = answer.indexOf("\r\n\r\n");
        // The body is everything after the blank line, and it is empty when no blank line arrived.
        return {status, end < 0 ? std::string() : answer.mid(end + 4).toStdString()};
    }

    test::Pty pty;
    test::TempDir dir{"korimet-serve"};
    QProcess cli;
    QByteArray errors;
    int port = 0;
    QString code;
    std::unique_ptr<QWebSocket> live;
    std::vector<nlohmann::json> states;
};

TEST_F(ServeListenTest, EveryReceivedRunReachesOpenPagesAndTheStateForScripts) {
    openPage();
    // Before any run is received, the first pushed state shows nothing.
    EXPECT_TRUE(states.front()["shown"].is_null());
    // A four-lap run for car 23, written to the pseudo-terminal as the timer's frame.
    const LapData sent = test::runWithLaps({41.5, 40.25, 43.0, 40.75}, kNoTargetTime, 0, 23);
    const QByteArray frame = test::frameFor(sent);
    ASSERT_TRUE(pty.write(reinterpret_cast<const std::uint8_t*>(frame.constData()),
                          static_cast<std::size_t>(frame.size())));
    // Each change adds a new state, so the wait watches the newest one.
    ASSERT_TRUE(waitUntil([&] { return !states.back()["shown"].is_null(); }));
    const nlohmann::json run = states.back()["shown"]["run"];
    EXPECT_EQ(run["carId"], 23);
    ASSERT_EQ(run["laps"].size(), 4u);
    // The lap times travel through JSON unchanged, so exact double equality holds.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(run["laps"][i]["seconds"], sent.laps[i]) << i;

    // /state.json with the right code returns the same state the page was last sent; a wrong code
    // gets 403.
    const auto [status, body] = get("/state.json?code=" + code);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(nlohmann::json::parse(body), states.back());
    EXPECT_EQ(get("/state.json?code=WRONG2").first, 403);

    // Ctrl+C ends it as plain listen does: 0, a run was saved.
    cli.terminate();
    ASSERT_TRUE(cli.waitForFinished(5000));
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 0);
}

// Listening into a run library of its own: a home whose settings name the folder, as a
// laptop sharing a library with a synchronising tool has it.
class ServeLibraryTest : public ServeListenTest {
  protected:
    // Replaces the base SetUp, so only one listener starts. The home holds a Korimet.conf naming
    // the library folder, and HOME and the XDG folders all point there. No --out is passed, so
    // received runs go to that library. The library path contains a space.
    void SetUp() override {
        const std::filesystem::path home = dir.path() / "home";
        std::filesystem::create_directories(home / ".config/Korimet");
        std::ofstream(home / ".config/Korimet/Korimet.conf")
            << "[Library]\nFolder=" << library.string() << "\n";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(home.string()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home / ".config").string()));
        environment.insert("XDG_DATA_HOME",
                           QString::fromStdString((home / ".local/share").string()));
        startListening({}, environment);
    }
    // The names of the day's runs as /state.json serves them.
    std::vector<std::string> servedDayRuns() {
        // A refused or failed request gives an empty list, so waitForDayRuns keeps polling.
        const auto [status, body] = get("/state.json?code=" + code);
        std::vector<std::string> paths;
        if (status != 200) return paths;
        const nlohmann::json state = nlohmann::json::parse(body);
        for (const auto& run : state["dayRuns"]) paths.push_back(run["name"]);
        return paths;
    }
    // Waits until the served runs of the day are those of `expected` (paths in the library),
    // in any order, by name; the names last served when they never are.
    std::vector<std::string> waitForDayRuns(std::vector<std::string> expected) {
        // Both sides are turned into run names and sorted, so the order of serving does not
        // matter. On timeout it returns the last list served, which makes a failed comparison show
        // what the page had.
        for (std::string& path : expected) path = pit::runName(path);
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> served;
        waitUntil([&] {
            served = servedDayRuns();
            std::sort(served.begin(), served.end());
            return served == expected;
        });
        return served;
    }

    const std::filesystem::path library = dir.path() / "shared library";
};

// What reaches the folder without this process (copied by hand, written by a synchronising
// tool, deleted on another laptop) reaches the page, one row per run.
TEST_F(ServeLibraryTest, TheServedDayFollowsTheFolder) {
    // A three-lap run for car 23; the listener keeps it in the library.
    const LapData received = test::runWithLaps({41.5, 40.25, 43.0}, kNoTargetTime, 0, 23);
    const QByteArray frame = test::frameFor(received);
    ASSERT_TRUE(pty.write(reinterpret_cast<const std::uint8_t*>(frame.constData()),
                          static_cast<std::size_t>(frame.size())));
    // The kept run is the library's only run file. Its path relative to the library, with forward
    // slashes, is the form runName takes.
    ASSERT_TRUE(waitUntil([&] { return test::runFilesUnder(library).size() == 1; }));
    const std::string kept =
        test::runFilesUnder(library).front().lexically_relative(library).generic_string();
    EXPECT_EQ(waitForDayRuns({kept}), std::vector<std::string>{pit::runName(kept)});

    // A run of today made elsewhere, copied into the day's folder under a library name.
    const LocalTime now = localTimeOf(std::chrono::system_clock::now());
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", now.year, now.month, now.day);
    const std::string copied = std::string(day) + "/000001-car31.krt";
    // Saved outside the library so that each step below can copy it in at a chosen moment.
    const std::filesystem::path made = dir.path() / "made.krt";
    ASSERT_TRUE(saveDataFile(made.string(), test::runWithLaps({50.5, 51.0}, kNoTargetTime, 0, 31),
                             "from the other laptop"));
    // A conflict copy of the same file name in the same day folder.
    const std::string conflict =
        std::string(day) + "/000001-car31.sync-conflict-20261210-183012-ABCD123.krt";
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> served;
    };
    // The steps run in order, and each starts from the folder the previous one left. `served`
    // lists the paths whose names the page should show afterwards.
    const Step steps[] = {
        {"copied by hand",
         [&] { std::filesystem::copy_file(made, library / copied); },
         {kept, copied}},
        {"a conflict copy of the same run is a version, not a row",
         [&] { std::filesystem::copy_file(made, library / conflict); },
         {kept, copied}},
        {"the original gone, its copy is the run",
         [&] { std::filesystem::remove(library / copied); },
         {kept, conflict}},
        {"deleted elsewhere", [&] { std::filesystem::remove(library / conflict); }, {kept}},
    };
    // The expected names are built here the same way waitForDayRuns builds its own, so a timeout
    // shows both lists.
    for (const Step& step : steps) {
        step.change();
        std::vector<std::string> expected;
        for (const std::string& path : step.served) expected.push_back(pit::runName(path));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(waitForDayRuns(step.served), expected) << step.what;
    }
}

// Host names, ports over 65535, a missing value and an address not on this machine each make
// listen exit with status 2. The timer is /dev/null, and stderr is discarded.
TEST(ServeListen, WhatCannotBeServedEndsWithTwo) {
    const test::TempDir dir("korimet-serve");
    const std::string out = " --out " + test::quoted(dir.path());
    for (const char* serve :
         {"--serve laptop.local:80", "--serve 65536", "--serve", "--serve 192.0.2.1:0"}) {
        EXPECT_EQ(test::runCli("listen /dev/null" + out + " " + serve + " 2>/dev/null").status, 2)
            << serve;
    }
}

}  // namespace
}  // namespace korimet::pit
