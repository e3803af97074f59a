/*
 * Holds every visible text of the setup panel, the car-name dialog and the setting-effect view as
 * constexpr C strings, each passed through KORIMET_TR with the context "Korimet". Being inline
 * constexpr, each has one definition across every file that includes the header. Texts containing
 * %1 or %2 take their arguments at those places. A parenthesized "&" and letter in a caption or
 * button marks its keyboard shortcut in the Qt way.
 */
#pragma once

#include "common/text_mark.h"

// Texts of the setup notes, the car names and the effect of a setting, written once so that
// code and tests use the same words.
namespace korimet::setuptexts {

// The panel beside the library's memo.
inline constexpr const char* kPanelCaption = KORIMET_TR("Korimet", "セッティング");
inline constexpr const char* kColumnKey = KORIMET_TR("Korimet", "項目");
inline constexpr const char* kColumnValue = KORIMET_TR("Korimet", "値");
// kEffectKeyCaption repeats this exact text, including the shortcut letter K.
inline constexpr const char* kKeyCaption = KORIMET_TR("Korimet", "項目(&K):");
inline constexpr const char* kKeyName = KORIMET_TR("Korimet", "セッティングの項目");
inline constexpr const char* kValueCaption = KORIMET_TR("Korimet", "値(&A):");
inline constexpr const char* kSetButton = KORIMET_TR("Korimet", "設定(&T)");
inline constexpr const char* kRemoveButton = KORIMET_TR("Korimet", "外す(&X)");
inline constexpr const char* kConfirmButton = KORIMET_TR("Korimet", "確認(&N)");
inline constexpr const char* kCarried = KORIMET_TR(
    "Korimet", "前回のランから引き継いだセッティングです。合っていれば確認を押してください。");
inline constexpr const char* kNoRun = KORIMET_TR("Korimet", "ランを選ぶとセッティングを書けます。");
inline constexpr const char* kUnreadableRun =
    KORIMET_TR("Korimet", "読めないランにはセッティングを書けません。");
// The single argument %1 stands on a second line after the message; kSaveFailed, kChangedElsewhere
// and kCarNameFailed take theirs in the same place.
inline constexpr const char* kCannotRead =
    KORIMET_TR("Korimet", "セッティングのファイルを読めません。書き換えると置き換わります。\n%1");
inline constexpr const char* kSaveFailed =
    KORIMET_TR("Korimet", "セッティングを保存できませんでした。ファイルはそのままです。\n%1");
inline constexpr const char* kChangedElsewhere = KORIMET_TR(
    "Korimet", "ほかのプログラムがセッティングを変えました。読み直したものを表示します。\n%1");
inline constexpr const char* kEmptyKey = KORIMET_TR("Korimet", "項目の名前を入れてください。");

// Car names.
inline constexpr const char* kCarLine = KORIMET_TR("Korimet", "CarID %1");
// Takes two arguments: %1 before the colon and %2 after it. kCarLine is the same line with only
// the first.
inline constexpr const char* kNamedCarLine = KORIMET_TR("Korimet", "CarID %1: %2");
inline constexpr const char* kCarNameButton = KORIMET_TR("Korimet", "車の名前(&B)...");
inline constexpr const char* kCarNameTitle = KORIMET_TR("Korimet", "車の名前");
inline constexpr const char* kCarNamePrompt = KORIMET_TR("Korimet", "CarID %1 の名前:");
// Asked when the name is left empty (a cancelled dialog gives no text either).
inline constexpr const char* kCarNameRemove =
    KORIMET_TR("Korimet", "CarID %1 の名前「%2」を外しますか？");
inline constexpr const char* kCarNameFailed =
    KORIMET_TR("Korimet", "車の名前を保存できませんでした。ファイルはそのままです。\n%1");

// The effect of a setting.
inline constexpr const char* kEffectButton = KORIMET_TR("Korimet", "効果(&H)...");
inline constexpr const char* kEffectTitle = KORIMET_TR("Korimet", "セッティングの効果");
inline constexpr const char* kEffectKeyCaption = KORIMET_TR("Korimet", "項目(&K):");
inline constexpr const char* kEffectCarCaption = KORIMET_TR("Korimet", "CarID(&C):");
inline constexpr const char* kEffectAllCars = KORIMET_TR("Korimet", "全車");
inline constexpr const char* kEffectNoKeys =
    KORIMET_TR("Korimet", "セッティングを書いたランがありません。");
inline constexpr const char* kEffectNoRuns =
    KORIMET_TR("Korimet", "この項目を書いたランがありません。");
inline constexpr const char* kEffectExplained = KORIMET_TR(
    "Korimet", "代表ラップは、各ランの確定ラップ (要確認のラップを除く) の中央値の中央値です。");
// %1 takes a number of runs.
inline constexpr const char* kEffectUnreadable =
    KORIMET_TR("Korimet", "この項目を書いたランのうち %1 件は読めないため外しました。");

}  // namespace korimet::setuptexts
