#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "device/frame_encoder.h"
#include "support/pty.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace korimet {
namespace {

LapData carSevenRun(std::initializer_list<double> laps) {
    LapData d;
    d.carId = 7;
    std::size_t i = 0;
    for (double lap : laps) d.laps[i++] = lap;
    d.lapCount = static_cast<std::uint8_t>(laps.size());
    return d;
}

// What listen says on standard error besides the line it listens on.
std::vector<std::string> newsLines(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("(Ctrl+C") == std::string::npos) lines.push_back(line);
    }
    return lines;
}

// The timer on a pseudo-terminal sends three runs of one car with a damaged frame among them:
// each kept run is said with its best, the second as a new personal best, the third with its
// lap to check, and the damaged frame as a failed transfer to send again, in the locale's
// language.
TEST(CliListenNews, KeptRunsAndADroppedFrameAreSaidOnStandardErrorInTheLocalesLanguage) {
    FrameBytes bad = encodeFrame(frameFieldsFor(carSevenRun({7.0, 7.1})));
    bad.back() = static_cast<std::uint8_t>(bad.back() ^ 0x5A);
    const FrameBytes frames[] = {
        encodeFrame(frameFieldsFor(carSevenRun({7.4, 7.3, 7.35}))),
        bad,
        encodeFrame(frameFieldsFor(carSevenRun({7.3, 7.12, 7.2}))),
        encodeFrame(frameFieldsFor(carSevenRun({7.2, 0.4, 7.3, 7.25, 7.4}))),
    };
    const struct {
        const char* lang;
        std::vector<std::string> said;
    } cases[] = {
        {"C.UTF-8",
         {"korimet-cli listen: run of car 7 received: 3 laps, best 7.30",
          "korimet-cli listen: a transfer from the timer failed: the data received has a bad "
          "checksum; send the run from the timer again.",
          "korimet-cli listen: run of car 7 received: 3 laps, best 7.12, new personal best (was "
          "7.30)",
          "korimet-cli listen: run of car 7 received: 5 laps, best 7.20, 1 lap to check"}},
        {"ja_JP.UTF-8",
         {"korimet-cli listen: カー 7 のランを受信しました: 3 周、ベスト 7.30",
          "korimet-cli listen: タイマーからの転送に失敗しました: "
          "受信したデータのチェックサムが合いません。タイマーからもう一度送信してください。",
          "korimet-cli listen: カー 7 のランを受信しました: 3 周、ベスト 7.12、自己ベスト更新 "
          "(これまで 7.30)",
          "korimet-cli listen: カー 7 のランを受信しました: 5 周、ベスト 7.20、要確認のラップ 1 "
          "周"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        test::Pty line;
        ASSERT_TRUE(line.ok());
        for (const FrameBytes& frame : frames) ASSERT_TRUE(line.write(frame.data(), frame.size()));
        test::TempDir dir;
        const auto r = test::runCliIn(c.lang, "listen " + line.path().toStdString() + " --out " +
                                                  test::quoted(dir.path() / "runs") +
                                                  " --count 3 2>&1 >/dev/null");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(newsLines(r.out), c.said) << r.out;
    }
}

}  // namespace
}  // namespace korimet
