#pragma once

#include "common/text_mark.h"

// Texts of writing the library's rows for a spreadsheet, written once so that code and tests
// use the same words.
namespace korimet::exporttexts {

inline constexpr const char* kButton = KORIMET_TR("Korimet", "書き出し(&E)...");
inline constexpr const char* kButtonName = "exportButton";
inline constexpr const char* kTitle = KORIMET_TR("Korimet", "ランの書き出し");
inline constexpr const char* kFilter =
    KORIMET_TR("Korimet", "Excel ブック (*.xlsx);;Excel 用 CSV (*.csv)");
// The name first offered: "korimet-runs-2026-12-13.xlsx".
inline constexpr const char* kSuggestedName = "korimet-runs-%1.xlsx";
inline constexpr const char* kNothing = KORIMET_TR("Korimet", "書き出すランがありません。");
inline constexpr const char* kWriting = KORIMET_TR("Korimet", "%1 件のランを書き出しています...");
inline constexpr const char* kDone = KORIMET_TR("Korimet", "%1 件のランを %2 に書き出しました。");
inline constexpr const char* kFailed = KORIMET_TR("Korimet", "%1 に書き出せませんでした。\n%2");

}  // namespace korimet::exporttexts
