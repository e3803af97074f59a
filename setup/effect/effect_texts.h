#pragma once

#include "common/text_mark.h"

// The words of the effect table, written in Japanese; the command-line tool's English is in
// messages/message_words.cpp, the window's comes from its translations.
namespace korimet::effecttexts {

// Column headings.
inline constexpr const char* kValue = KORIMET_TR("Korimet", "設定値");
inline constexpr const char* kRuns = KORIMET_TR("Korimet", "走行");
inline constexpr const char* kLaps = KORIMET_TR("Korimet", "確定ラップ");
inline constexpr const char* kTypicalLap = KORIMET_TR("Korimet", "代表ラップ");
inline constexpr const char* kDifference = KORIMET_TR("Korimet", "基準との差");
inline constexpr const char* kInterval = KORIMET_TR("Korimet", "差の区間");
inline constexpr const char* kVerdict = KORIMET_TR("Korimet", "判定");

// Verdicts.
inline constexpr const char* kReference = KORIMET_TR("Korimet", "基準");
inline constexpr const char* kLikely = KORIMET_TR("Korimet", "差あり");
inline constexpr const char* kNoise = KORIMET_TR("Korimet", "誤差の範囲");
inline constexpr const char* kNotSameDay = KORIMET_TR("Korimet", "基準と同じ日の走行なし");
inline constexpr const char* kTooFewRuns = KORIMET_TR("Korimet", "走行が少なく判定できません");
inline constexpr const char* kNoLaps = KORIMET_TR("Korimet", "確定ラップなし");

// Under the table: how the differences were made (%1 the interval's level in percent).
inline constexpr const char* kFootnote =
    KORIMET_TR("Korimet",
               "差は基準と同じ日の走行どうしで比べた 1 周あたりの秒数（マイナスは速い）、区間は "
               "%1 % の信頼区間です。");

}  // namespace korimet::effecttexts
