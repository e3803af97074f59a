#pragma once

#include "common/text_mark.h"

// The words said when something arrives from the timer, written in Japanese; the window
// translates them, the command-line tool takes its English from news_words.cpp. "%1", "%2"
// stand for what is put in.
namespace korimet::notifytexts {

// A kept run: the title names the car, the body its laps and best, then what is new.
inline constexpr const char* kRunTitle = KORIMET_TR("Korimet", "カー %1 のランを受信しました");
inline constexpr const char* kOneLap = KORIMET_TR("Korimet", "1 周");
inline constexpr const char* kLaps = KORIMET_TR("Korimet", "%1 周");
inline constexpr const char* kBest = KORIMET_TR("Korimet", "ベスト %1");
inline constexpr const char* kNewPersonalBest =
    KORIMET_TR("Korimet", "自己ベスト更新 (これまで %1)");
inline constexpr const char* kOneLapToCheck = KORIMET_TR("Korimet", "要確認のラップ 1 周");
inline constexpr const char* kLapsToCheck = KORIMET_TR("Korimet", "要確認のラップ %1 周");
// Between the parts of the body.
inline constexpr const char* kSeparator = KORIMET_TR("Korimet", "、");

// A frame the timer sent that could not be taken.
inline constexpr const char* kDropTitle = KORIMET_TR("Korimet", "タイマーからの転送に失敗しました");
inline constexpr const char* kBadChecksum = KORIMET_TR(
    "Korimet", "受信したデータのチェックサムが合いません。タイマーからもう一度送信してください。");

}  // namespace korimet::notifytexts
