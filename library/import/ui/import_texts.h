/*
 * Holds the menu entries, dialog titles and messages of importing runs and undoing the last
 * import, each marked with KORIMET_TR under the "Korimet" context, next to plain object names for
 * the two menu actions.
 */
#pragma once

#include "common/text_mark.h"

// Texts of importing runs kept elsewhere, written once so that code and tests use the same
// words.
namespace korimet::importtexts {

inline constexpr const char* kMenuItem = KORIMET_TR("Korimet", "取り込み(&I)...");
// Set as the import action's object name, so it is plain text and not marked for translation.
inline constexpr const char* kMenuItemName = "mnuImportRuns";
inline constexpr const char* kUndoMenuItem = KORIMET_TR("Korimet", "最後の取り込みを元に戻す(&U)");
inline constexpr const char* kUndoMenuItemName = "mnuUndoImport";
inline constexpr const char* kTitle = KORIMET_TR("Korimet", "ランの取り込み");
inline constexpr const char* kFolderTitle =
    KORIMET_TR("Korimet", "取り込むランのフォルダを選んでください");
inline constexpr const char* kProgress = KORIMET_TR("Korimet", "ランを取り込んでいます...");
inline constexpr const char* kCancel = KORIMET_TR("Korimet", "中止");
// The placeholders are filled by summaryText in this order: imported, duplicates, versions, the
// number of unreadable entries, then guessed dates.
inline constexpr const char* kSummary = KORIMET_TR(
    "Korimet",
    "%1 件取り込み、%2 件は取り込み済み、%3 件は新しい版、%4 件は読めません、%5 件は日時を推定");
// %1 is the number of files looked at and %2 is the number found when the cancel came.
inline constexpr const char* kCancelled = KORIMET_TR(
    "Korimet", "取り込みを中止しました (%1 / %2 ファイル)。取り込んだランはそのままです。");
// %1 counts the unreadable entries beyond the ones the summary names.
inline constexpr const char* kMoreUnreadable = KORIMET_TR("Korimet", "ほか %1 件");
inline constexpr const char* kFailed = KORIMET_TR("Korimet", "取り込めませんでした。\n%1");
inline constexpr const char* kUndoQuestion =
    KORIMET_TR("Korimet", "最後の取り込みで追加したランをごみ箱に移動しますか？\n%1");
inline constexpr const char* kUndone =
    KORIMET_TR("Korimet", "最後の取り込みで追加した %1 件のファイルをごみ箱に移動しました。");
inline constexpr const char* kUndoMissing =
    KORIMET_TR("Korimet", "%1 件のファイルはもうありませんでした。");
// %1 is the number of files left in place and %2 is their paths, one per line.
inline constexpr const char* kUndoFailed =
    KORIMET_TR("Korimet", "%1 件のファイルをごみ箱に移動できませんでした:\n%2");
inline constexpr const char* kNothingToUndo =
    KORIMET_TR("Korimet", "元に戻せる取り込みはありません。");
// %1 is the record's file name for this installation's machine tag.
inline constexpr const char* kForeignRecord = KORIMET_TR(
    "Korimet", "取り込みの記録 %1 はこの版の Korimet のものではありません。何も移動していません。");
inline constexpr const char* kUndoError =
    KORIMET_TR("Korimet", "取り込みを元に戻せませんでした。\n%1");

}  // namespace korimet::importtexts
