/*
 * Holds, as constant C strings, every caption, mark, menu command and message shown by the lap
 * sheet, the day sheet and their commands. Each shown text is wrapped in KORIMET_TR with the
 * context "Korimet", and the Wording passed to buildLapSheet supplies the words for these Japanese
 * texts. Plain literals hold marks and command object names, which stay the same in every
 * language. A %1 or %2 in a text marks where a file, printer, reason, time or day goes.
 */
#pragma once

#include "common/text_mark.h"

// Every text the lap sheet and its commands show, in one place.
namespace korimet::texts {

// The sheet's heading; the car number is not part of it, since kCarNumberText carries that
// separately.
inline constexpr const char* kSheetTitle = KORIMET_TR("Korimet", "ラップシート");
inline constexpr const char* kCarCaption = KORIMET_TR("Korimet", "車番");
// The car in the title: "車番07".
inline constexpr const char* kCarNumberText = KORIMET_TR("Korimet", "車番%1");
inline constexpr const char* kLapCountCaption = KORIMET_TR("Korimet", "周回数");
inline constexpr const char* kTargetCaption = KORIMET_TR("Korimet", "目標タイム");
inline constexpr const char* kRaceCaption = KORIMET_TR("Korimet", "レース模擬");
// Beside the race line when the race is longer than every lap of the run together: the line
// then counts laps the run never drove.
inline constexpr const char* kRunShorterThanRace =
    KORIMET_TR("Korimet", "※ ランはレース模擬の時間より短い");
inline constexpr const char* kDateCaption = KORIMET_TR("Korimet", "日時");
inline constexpr const char* kFileCaption = KORIMET_TR("Korimet", "ファイル");

// Statistics captions, ordered like the statistics fields LapSheet lists: best, worst, average,
// median, spread, consistency.
inline constexpr const char* kBestCaption = KORIMET_TR("Korimet", "ベスト");
inline constexpr const char* kWorstCaption = KORIMET_TR("Korimet", "ワースト");
inline constexpr const char* kAverageCaption = KORIMET_TR("Korimet", "平均");
inline constexpr const char* kMedianCaption = KORIMET_TR("Korimet", "中央値");
inline constexpr const char* kSpreadCaption = KORIMET_TR("Korimet", "ばらつき");
inline constexpr const char* kConsistencyCaption = KORIMET_TR("Korimet", "安定度");
inline constexpr const char* kBestThreeCaption = KORIMET_TR("Korimet", "ベスト3周");
inline constexpr const char* kPaceTrendCaption = KORIMET_TR("Korimet", "ペース傾向");
// A rate unit for the pace trend, which is expressed per lap rather than per run.
inline constexpr const char* kSecondsPerLapUnit = KORIMET_TR("Korimet", "秒/周");

// Not wrapped in KORIMET_TR, so the same symbol appears in every language; a page printed in black
// and white still tells the roles apart by these marks.
inline constexpr const char* kBestMark = "◎";
inline constexpr const char* kWorstMark = "▼";
inline constexpr const char* kTargetMark = "○";
inline constexpr const char* kBestMeaning = KORIMET_TR("Korimet", "ベスト");
inline constexpr const char* kWorstMeaning = KORIMET_TR("Korimet", "ワースト");
// Target laps are those within the target time, so this meaning differs from the bare target
// caption.
inline constexpr const char* kTargetMeaning = KORIMET_TR("Korimet", "目標タイム以内");

// Already English, yet still wrapped in KORIMET_TR, so a Wording can still give other words for
// these column headers.
inline constexpr const char* kLapNumberHeader = KORIMET_TR("Korimet", "LAP");
inline constexpr const char* kLapTimeHeader = KORIMET_TR("Korimet", "Time");
inline constexpr const char* kMemoCaption = KORIMET_TR("Korimet", "メモ");
inline constexpr const char* kMemoContinuedCaption = KORIMET_TR("Korimet", "メモ（続き）");
inline constexpr const char* kComparedRunCaption = KORIMET_TR("Korimet", "比較ラン");
inline constexpr const char* kBestDifferenceCaption = KORIMET_TR("Korimet", "ベスト差");
inline constexpr const char* kWorstDifferenceCaption = KORIMET_TR("Korimet", "ワースト差");
inline constexpr const char* kAverageDifferenceCaption = KORIMET_TR("Korimet", "平均差");

inline constexpr const char* kUnsavedRunName = KORIMET_TR("Korimet", "(未保存)");
// Printed where a field has no value to show.
inline constexpr const char* kNoValueText = KORIMET_TR("Korimet", "--");
inline constexpr const char* kSecondsUnit = KORIMET_TR("Korimet", "秒");
inline constexpr const char* kNoLapsText = KORIMET_TR("Korimet", "ラップがありません");

// Commands in the additions menu.
inline constexpr const char* kPrintCommand = KORIMET_TR("Korimet", "印刷(&P)...");
inline constexpr const char* kSavePdfCommand = KORIMET_TR("Korimet", "PDFに保存(&D)...");
inline constexpr const char* kSaveChartCommand = KORIMET_TR("Korimet", "グラフを画像で保存(&G)...");
// Object names for the menu actions, not shown to the user, so they are never wrapped in
// KORIMET_TR and never change with the language.
inline constexpr const char* kPrintCommandName = "mnuRunPrint";
inline constexpr const char* kSavePdfCommandName = "mnuRunSavePdf";
inline constexpr const char* kSaveChartCommandName = "mnuRunSaveChart";
inline constexpr const char* kSavePdfTitle = KORIMET_TR("Korimet", "PDFに保存");
// Filter written as description, then "|", then the file pattern.
inline constexpr const char* kSavePdfFilter = KORIMET_TR("Korimet", "PDFﾌｧｲﾙ (*.pdf)|*.pdf");
inline constexpr const char* kSaveChartTitle = KORIMET_TR("Korimet", "グラフを画像で保存");
inline constexpr const char* kSaveChartFilter = KORIMET_TR("Korimet", "PNG画像 (*.png)|*.png");
inline constexpr const char* kPrintTitle = KORIMET_TR("Korimet", "印刷");
inline constexpr const char* kNothingToPrint =
    KORIMET_TR("Korimet", "印刷するランがありません。ランを受信するか、ファイルを開いてください。");
inline constexpr const char* kPdfSaved = KORIMET_TR("Korimet", "PDFに保存しました: %1");
inline constexpr const char* kPngSaved = KORIMET_TR("Korimet", "グラフを画像で保存しました: %1");

// Failures; %1 is the file or printer.
inline constexpr const char* kPdfWriteFailed =
    KORIMET_TR("Korimet", "PDFファイルを書き込めませんでした: %1\r\n%2");
inline constexpr const char* kPngWriteFailed =
    KORIMET_TR("Korimet", "画像ファイルを書き込めませんでした: %1\r\n%2");
// Unlike the write failures, this has only %1 and carries no separate reason.
inline constexpr const char* kPrintFailed = KORIMET_TR("Korimet", "印刷を始められませんでした: %1");
inline constexpr const char* kPaintFailed = KORIMET_TR("Korimet", "ページを描けませんでした");
// The name chosen holds a socket or a block device.
inline constexpr const char* kNotAnOutput =
    KORIMET_TR("Korimet", "ファイル・パイプ・文字デバイスのいずれでもないため、そのままにしました");

// The day sheet.
inline constexpr const char* kDaySheetTitle = KORIMET_TR("Korimet", "1日のシート");
inline constexpr const char* kDayCaption = KORIMET_TR("Korimet", "日付");
inline constexpr const char* kRunCountCaption = KORIMET_TR("Korimet", "ラン数");
inline constexpr const char* kDayLapsCaption = KORIMET_TR("Korimet", "合計周回数");
inline constexpr const char* kDayBestCaption = KORIMET_TR("Korimet", "この日のベスト");
inline constexpr const char* kPersonalBestCaption = KORIMET_TR("Korimet", "自己ベスト");
inline constexpr const char* kPersonalBestDifferenceCaption =
    KORIMET_TR("Korimet", "自己ベストとの差");
// The personal best's series: its time and the day it was driven.
inline constexpr const char* kPersonalBestSeries = KORIMET_TR("Korimet", "自己ベスト %1 (%2)");
inline constexpr const char* kDayTrendCaption = KORIMET_TR("Korimet", "この日の推移");
inline constexpr const char* kDayRunsCaption = KORIMET_TR("Korimet", "この日のラン");
inline constexpr const char* kTimeOfDayHeader = KORIMET_TR("Korimet", "時刻");
inline constexpr const char* kSuspectHeader = KORIMET_TR("Korimet", "要確認");
inline constexpr const char* kCorrectionsHeader = KORIMET_TR("Korimet", "修正");
// Only the first line of each run's memo appears on the day sheet.
inline constexpr const char* kDayMemoCaption = KORIMET_TR("Korimet", "メモ (1行目)");
// Shown in the memo section's place when no run of that day has a memo.
inline constexpr const char* kNoDayMemo = KORIMET_TR("Korimet", "この日のランにメモはありません");

// Lap marks the window draws beside a lap's number, as the sheet's legend explains them.
inline constexpr const char* kCorrectedMeaning = KORIMET_TR("Korimet", "修正したラップ");
inline constexpr const char* kSuspectMeaning = KORIMET_TR("Korimet", "要確認のラップ");

// The library window's command for the selected run's day.
inline constexpr const char* kDaySheetCommand = KORIMET_TR("Korimet", "その日のシート(&S)...");
// The button's object name, which is plain like the menu names above.
inline constexpr const char* kDaySheetCommandName = "daySheetButton";
inline constexpr const char* kSaveDaySheetTitle = KORIMET_TR("Korimet", "その日のシートを保存");
inline constexpr const char* kDaySheetSaved =
    KORIMET_TR("Korimet", "その日のシートを保存しました: %1");

}  // namespace korimet::texts
