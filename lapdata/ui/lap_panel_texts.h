#pragma once

#include "common/text_mark.h"

// The lap panel's captions, written exactly as the user sees them.
namespace korimet::texts {

inline constexpr const char* kCarIdCaption = "CarID";
inline constexpr const char* kLapCountCaption = KORIMET_TR("Korimet", "計測Lap数");
inline constexpr const char* kTargetCaption = KORIMET_TR("Korimet", "目標Time");
inline constexpr const char* kBestCaption = "BestLap";
inline constexpr const char* kWorstCaption = "Worst";
inline constexpr const char* kAverageCaption = "Average";

// Tooltips of the marks beside lap numbers.
inline constexpr const char* kShortLapMarkTip =
    KORIMET_TR("Korimet", "短すぎるラップ（ボタンの二度押し？）");
inline constexpr const char* kLongLapMarkTip =
    KORIMET_TR("Korimet", "長すぎるラップ（ボタンの押し忘れ？）");
inline constexpr const char* kCorrectedLapMarkTip = KORIMET_TR("Korimet", "修正したラップ");

// What a screen reader says of a lap cell the colour marks, in the lap sheet's words.
inline constexpr const char* kBestLapMeaning = KORIMET_TR("Korimet", "ベスト");
inline constexpr const char* kWorstLapMeaning = KORIMET_TR("Korimet", "ワースト");
inline constexpr const char* kTargetLapMeaning = KORIMET_TR("Korimet", "目標タイム以内");
// Between the meanings of one cell.
inline constexpr const char* kSpokenSeparator = KORIMET_TR("Korimet", "、");

// The chart's description for a screen reader, and its data as text.
inline constexpr const char* kLapChartSummary =
    KORIMET_TR("Korimet", "ベスト %1、ワースト %2、平均 %3");
inline constexpr const char* kLapChartComparisonSummary =
    KORIMET_TR("Korimet", "。比較ランとの差 ベスト %1、ワースト %2、平均 %3");
inline constexpr const char* kCopyChartDataCommand =
    KORIMET_TR("Korimet", "グラフのデータをテキストでコピー(&C)");
inline constexpr const char* kChartCategoryHeader = KORIMET_TR("Korimet", "LAP");

}  // namespace korimet::texts
