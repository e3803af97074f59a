/*
 * Holds the command-line tool's English and Japanese wording in one table indexed by Text, checked
 * at compile time to list every key once and in order, and the Texts methods that pick an entry,
 * fill its "{}" placeholders and word file, system and tool errors. When a wording function is
 * set, each entry is passed through it once and the result is cached. The second half measures
 * UTF-8 text in terminal columns, counting most three- and four-byte characters as two. It wraps
 * text to a width without separating punctuation from the characters it belongs to: piecesOf cuts
 * each line into unbreakable pieces and wrapToWidth lays them out column by column.
 */
#include "commandline/cli_texts.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "common/text_mark.h"
#include "messages/file_messages.h"
#include "messages/tool_messages.h"
#include "sheet/sheet_texts.h"

namespace korimet::cli {

// The window program's words (korimet --help and its command-line errors) are marked for
// its translations as well: korimet shows them in the window's other languages.
// clang-format off
constexpr TextEntry kTextTable[static_cast<std::size_t>(Text::Count)] = {
    {Text::ToolSummary,
     "Reads, shows and converts Korimet lap timer runs without a window.",
     "Korimet のラップタイマーの走行データを、ウィンドウなしで読み込み・表示・変換します。"},
    {Text::ToolFooter,
     "Run 'korimet-cli VERB --help' for a verb's options and exit status. Messages follow the "
     "locale (LC_ALL, LC_MESSAGES, LANG): Japanese for ja, English otherwise.",
     "各動作のオプションと終了コードは 'korimet-cli 動作 --help' で表示します。メッセージは"
     "ロケール (LC_ALL, LC_MESSAGES, LANG) に従い、ja なら日本語、それ以外は英語です。"},
    {Text::HelpFlag, "print this help and exit", "このヘルプを表示して終了"},
    {Text::VersionFlag, "print the version and exit", "バージョンを表示して終了"},
    {Text::UsageLabel, "Usage", "使い方"},
    {Text::OptionsLabel, "Options", KORIMET_TR("Korimet", "オプション")},
    {Text::OptionsBadge, "OPTIONS", "オプション"},
    {Text::VerbBadge, "VERB [ARGUMENTS]", "動作 [引数]"},
    {Text::ArgumentsLabel, "Arguments", KORIMET_TR("Korimet", "引数")},
    {Text::VerbsLabel, "Verbs", "動作"},
    {Text::RequiredLabel, "(required)", "(必須)"},
    {Text::DecodeSummary,
     "decode serial bytes, one JSON object per frame; with --out also save each run",
     "シリアルのバイト列を解読し、フレームごとに JSON を 1 行出力。--out で各走行も保存"},
    {Text::DecodeCapture, "captured bytes or a device; standard input when absent or '-'",
     "記録したバイト列またはデバイス。省略または '-' で標準入力"},
    {Text::DecodeOut, "also save each run as the next free DIR/run-NNN.krt",
     "各走行を DIR/run-NNN.krt の空いている番号にも保存"},
    {Text::DecodeExit,
     "Exit status: 0 at least one frame, 1 no frame found, 2 wrong arguments, unreadable input "
     "or a run not saved.",
     "終了コード: 0 フレームが 1 つ以上あった、1 フレームなし、2 引数の誤り・入力を読めない・"
     "保存できない走行があった。"},
    {Text::ShowSummary, "what File > Open of the file shows", "ファイル > 開く で表示される内容"},
    {Text::ShowJson, "as one JSON object (docs/cli-json.md)", "JSON オブジェクト 1 つで出力 (docs/cli-json.md)"},
    {Text::ShowFile, "the data file; '-' for standard input", "データファイル。'-' で標準入力"},
    {Text::ShowExit, "Exit status: 0 shown, 2 wrong arguments or the file cannot be read.",
     "終了コード: 0 表示した、2 引数の誤りまたはファイルを読めない。"},
    {Text::ExportSummary, "one CSV row per counted lap", "数えたラップごとに CSV を 1 行出力"},
    {Text::ExportCsv, "CSV output (the only format)", "CSV で出力 (唯一の形式)"},
    {Text::ExportFile, "the data file; '-' for standard input", "データファイル。'-' で標準入力"},
    {Text::ExportExit, "Exit status: 0 written, 2 wrong arguments or the file cannot be read.",
     "終了コード: 0 出力した、2 引数の誤りまたはファイルを読めない。"},
    {Text::SimulateSummary, "the race line of a race of MINUTES minutes",
     "MINUTES 分のレースのレース模擬結果"},
    {Text::SimulateMinutes, "race length in minutes, as typed into the window's input box",
     "レース時間 (分)。ウィンドウの入力欄と同じ書き方"},
    {Text::SimulateFile, "the data file; '-' for standard input", "データファイル。'-' で標準入力"},
    {Text::SimulateExit,
     "Exit status: 0 line printed (none for 0 minutes or less), 1 no laps or MINUTES not a "
     "number, 2 wrong arguments or the file cannot be read.",
     "終了コード: 0 結果を出力した (0 分以下では出力なし)、1 ラップがない・MINUTES が数値でない、"
     "2 引数の誤りまたはファイルを読めない。"},
    {Text::CompareSummary, "FILE against OTHER: difference labels and chart",
     "FILE と OTHER の比較: 差のラベルとグラフ"},
    {Text::CompareFile, "the data file opened in the window; '-' for standard input",
     "ウィンドウで開いているデータファイル。'-' で標準入力"},
    {Text::CompareOther, "the data file to compare with; '-' for standard input",
     "比較するデータファイル。'-' で標準入力"},
    {Text::CompareJson, "as one JSON object (docs/cli-json.md)", "JSON オブジェクト 1 つで出力 (docs/cli-json.md)"},
    {Text::CompareExit,
     "Exit status: 0 compared, 2 wrong arguments, a file cannot be read or the runs cannot be "
     "compared.",
     "終了コード: 0 比較した、2 引数の誤り・ファイルを読めない・比較できない。"},
    {Text::ListenSummary,
     "read the timer's line, save each frame as DIR/run-NNN.krt (without --out: into the run "
     "library)",
     "タイマーの回線を受信し、フレームごとに DIR/run-NNN.krt に保存 (--out 省略時はラン一覧へ)"},
    {Text::ListenPort, "COM1 to COM8 (as set up for the window) or a device path",
     "COM1～COM8 (ウィンドウの設定どおり) またはデバイスのパス"},
    {Text::ListenOut, "folder for the runs (default: the run library)",
     "走行を保存するフォルダー (省略時はラン一覧)"},
    {Text::ListenCount, "stop after N saved runs", "N 件保存したら終了"},
    {Text::ListenServe,
     "also serve the pit view to phones on this port (on every IPv4 address, or on ADDRESS "
     "only); its address and access code go to standard error",
     "ピットビューもこのポートで配信 (全 IPv4 アドレス、または ADDRESS のみ)。アドレスと"
     "アクセスコードは標準エラーに出力"},
    {Text::ListenExit,
     "Exit status: 0 at least one run saved (Ctrl+C or end of input) or N runs saved, 1 none, "
     "2 wrong arguments, the port cannot be used or a run not saved.",
     "終了コード: 0 走行を 1 件以上保存した (Ctrl+C・入力の終わり) または N 件保存した、1 なし、"
     "2 引数の誤り・ポートを使えない・保存できない走行があった。"},
    {Text::SheetSummary,
     "the lap sheet as a PDF page, or its chart as a PNG picture; with --day a track day's "
     "runs from the library, one page per car",
     "ラップシートを PDF に、またはそのグラフを PNG 画像に出力。--day でラン一覧にある"
     "その日のランを車ごとに 1 ページで出力"},
    {Text::SheetFile, "the data file (not with --day)", "データファイル (--day とは併用しない)"},
    {Text::SheetPdf, "write the sheet as this PDF; '-' for standard output",
     "シートをこの PDF に保存。'-' で標準出力"},
    {Text::SheetPng, "write the chart as this PNG; '-' for standard output",
     "グラフをこの PNG に保存。'-' で標準出力"},
    {Text::SheetWidth, "the picture's width in pixels (200 to 8000; height is half)",
     "画像の幅 (ピクセル、200～8000、高さは幅の半分)"},
    {Text::SheetCompare, "a second run drawn beside the first", "比較する 2 本目の走行"},
    {Text::SheetExit,
     "Exit status: 0 written, 1 no run of that day (of that car) in the library (--day), "
     "2 wrong arguments, a file or the library cannot be read or an output cannot be written "
     "(nothing half-written is left).",
     "終了コード: 0 保存した、1 ラン一覧にその日 (その車) のランがない (--day)、2 引数の誤り・"
     "ファイルまたはラン一覧を読めない・出力を保存できない (書きかけのファイルは残らない)。"},
    {Text::SheetCannotStart, "cannot start {}: {}", "{} を起動できません: {}"},
    {Text::SheetRendererMissing,
     "the sheet renderer {} is not installed; it comes with the package {}",
     "ラップシートの描画プログラム {} がインストールされていません。{} パッケージに含まれています"},
    {Text::SheetDay,
     "the day sheet of this day (YYYY-MM-DD): its runs in the run library, one page per car",
     "この日 (YYYY-MM-DD) のシート: ラン一覧にあるその日のランを車ごとに 1 ページ"},
    {Text::SheetDayCar, "with --day: only car N (0 to 255)",
     "--day と共に: 車番 N (0～255) のページだけ"},
    {Text::SheetDayLibrary, "with --day: the library folder (default: the one the window keeps runs in)",
     "--day と共に: ラン一覧のフォルダー (省略時はウィンドウが走行を保存するフォルダー)"},
    {Text::SheetNotADay, "wrong arguments: --day: {} is not a date YYYY-MM-DD",
     "引数が正しくありません: --day: {} は YYYY-MM-DD の日付ではありません"},
    {Text::SheetFileOrDay, "give FILE.krt or --day, not both",
     "FILE.krt と --day はどちらか一方だけを指定してください"},
    {Text::SheetNotWithDay, "{} does not go with --day", "{} は --day と一緒には指定できません"},
    {Text::SheetOnlyWithDay, "{} goes with --day only", "{} は --day と一緒にだけ指定できます"},
    {Text::SheetNoRunsOnDay, "no runs on {} in the run library {}",
     "{} のランはラン一覧 {} にありません"},
    {Text::SheetNoRunsOfCar, "no runs on {} of car {} in the run library {}",
     "{} の車番 {} のランはラン一覧 {} にありません"},
    {Text::PdfNotWritten, "cannot write the PDF file {}: {}", "PDF ファイル {} を書き込めません: {}"},
    {Text::PngNotWritten, "cannot write the picture {}: {}", "画像ファイル {} を書き込めません: {}"},
    {Text::OneStandardOutput, "only one of --pdf and --png can be - (standard output)",
     "--pdf と --png のうち - (標準出力) にできるのは 1 つだけです"},
    {Text::RunsSummary, "the run library, oldest first: statistics per run, unreadable files",
     "ラン一覧 (古い順): 走行ごとの統計、読めないファイル"},
    {Text::RunsLibrary, "the library folder (default: the one the window keeps runs in)",
     "ラン一覧のフォルダー (省略時はウィンドウが走行を保存するフォルダー)"},
    {Text::RunsCar, "only the runs of car N (0 to 255)", "車番 N (0～255) の走行だけ"},
    {Text::RunsJson, "one JSON array, one object per run", "JSON の配列 (走行ごとに 1 つ)"},
    {Text::RunsExit,
     "Exit status: 0 listed or written (even empty), 2 wrong arguments, the folder cannot be "
     "read or the workbook cannot be written.",
     "終了コード: 0 一覧を表示した・書き出した (空でも)、2 引数の誤り・フォルダーを読めない・"
     "ブックを書き込めない。"},
    {Text::RunsHeadings,
     "DOWNLOADED|CAR|LAPS|SUSPECT|BEST|AVERAGE|WORST|MEDIAN|SPREAD|CONSIST%|TARGET|PATH|MEMO",
     "ダウンロード日時|車番|周回数|要確認|ベスト|平均|ワースト|中央値|ばらつき|安定度%|目標|パス|"
     "メモ"},
    {Text::RunsUnreadable, "unreadable: ", "読めません: "},
    {Text::RunsFrom, "only runs on or after DATE (YYYY-MM-DD)", "DATE (YYYY-MM-DD) 以降の走行だけ"},
    {Text::RunsTo, "only runs on or before DATE (YYYY-MM-DD)", "DATE (YYYY-MM-DD) 以前の走行だけ"},
    {Text::RunsCsv,
     "one CSV row per run, the keys of --json as columns: UTF-8, commas, dot decimals",
     "走行ごとに CSV を 1 行 (列は --json のキー): UTF-8、コンマ区切り、小数点はピリオド"},
    {Text::RunsLaps, "with --csv: one row per lap instead, corrections applied",
     "--csv と併用: 代わりにラップごとに 1 行 (修正を反映)"},
    {Text::RunsExcel,
     "with --csv: for a spreadsheet of this locale (byte-order mark, CRLF; ';' and decimal "
     "commas where the locale writes 1,5)",
     "--csv と併用: このロケールの表計算ソフト向け (BOM、CRLF。小数点がコンマのロケールでは "
     "';' 区切りと小数コンマ)"},
    {Text::RunsXlsx, "write a workbook: sheets Runs and Laps, a chart per car",
     "ブックに書き出す: Runs と Laps のシート、車番ごとのグラフ"},
    {Text::RunsOneFormat, "only one of --json, --csv and --xlsx",
     "--json、--csv、--xlsx のうち 1 つだけ指定できます"},
    {Text::RunsNeedsCsv, "{} goes with --csv", "{} は --csv と一緒に指定します"},
    {Text::NotADate, "{}: not a date YYYY-MM-DD", "{}: 日付 (YYYY-MM-DD) ではありません"},
    {Text::WorkbookNotWritten, "cannot write the workbook {}: {}",
     KORIMET_TR("Korimet", "ブック {} を書き込めません: {}")},
    {Text::WorkbookMemosCut,
     "{} memos are longer than a spreadsheet cell holds: the workbook has their first 32,767 "
     "characters, a CSV export has them whole",
     KORIMET_TR("Korimet", "{} 件のメモは表計算のセルに収まらないため、ブックには先頭の 32,767 "
                           "文字だけを書きました。CSV の書き出しには全文が入ります")},
    {Text::WorkbookCharts, "Charts", KORIMET_TR("Korimet", "グラフ")},
    {Text::WorkbookCar, "Car {}", KORIMET_TR("Korimet", "車番 {}")},
    {Text::WorkbookBest, "best", KORIMET_TR("Korimet", "ベスト")},
    {Text::WorkbookAverage, "average", KORIMET_TR("Korimet", "平均")},
    {Text::WorkbookDate, "date", KORIMET_TR("Korimet", "日時")},
    {Text::CorrectSummary,
     "suspect laps and their fixes, applied or undone beside the file",
     "要確認のラップと修正案。修正をファイルの横に保存、または取り消し"},
    {Text::CorrectFile, "the data file (its bytes are never changed)",
     "データファイル (ファイル自体は変更しない)"},
    {Text::CorrectApply,
     "all suggestions, or laps as listed, comma-separated: N takes the suggested fix, "
     "KIND:N one of merge-next, merge-previous, split, leave-out",
     "すべての修正案 (all)、または一覧の周回をカンマ区切りで: N は修正案どおり、KIND:N は "
     "merge-next, merge-previous, split, leave-out のどれか"},
    {Text::CorrectUndo, "undo the last correction", "最後の修正を取り消す"},
    {Text::CorrectUndoAll, "undo every correction: the laps as downloaded",
     "すべての修正を取り消す (ダウンロードしたままのラップ)"},
    {Text::CorrectJson, "as one JSON object (docs/cli-json.md)",
     "JSON オブジェクト 1 つで出力 (docs/cli-json.md)"},
    {Text::CorrectExit,
     "Exit status: 0 listed or done, 1 nothing done (no such suggestion, a refused "
     "correction, nothing to undo), 2 wrong arguments, the file cannot be read, or the "
     "correction file cannot be used or saved.",
     "終了コード: 0 表示または実行した、1 何もしなかった (修正案がない・修正できない・"
     "取り消す修正がない)、2 引数の誤り・ファイルを読めない・修正ファイルを使えないまたは"
     "保存できない。"},
    {Text::CorrectApplied, "corrections: ", "修正: "},
    {Text::CorrectNoneApplied, "corrections: none", "修正: なし"},
    {Text::CorrectHeadings, "LAP|TIME|SUSPECT|FIX", "周回|タイム|疑い|修正案"},
    {Text::CorrectNoSuspects, "no suspect laps", "要確認のラップはありません"},
    {Text::CorrectOneAction, "only one of --apply, --undo and --undo-all",
     "--apply、--undo、--undo-all はどれか 1 つだけ指定してください"},
    {Text::CorrectNotStandardInput,
     "corrections are kept beside a file: standard input cannot be corrected",
     "修正はファイルの横に保存されます。標準入力は修正できません"},
    {Text::CorrectBadItem, "--apply: '{}' is not all, a lap number or KIND:LAP",
     "--apply: '{}' は all、周回番号、KIND:周回 のどれでもありません"},
    {Text::CorrectNoSuggestion, "lap {} has no suggested correction; nothing changed",
     "{} 周目に修正案はありません。何も変更していません"},
    {Text::CorrectRefused, "{} {} cannot be applied ({}); nothing changed",
     "{} {} は適用できません ({})。何も変更していません"},
    {Text::CorrectNothingToUndo, "no correction to undo", "取り消す修正はありません"},
    {Text::CorrectFileLeft, "the correction file is left as it is; nothing changed",
     "修正ファイルはそのままです。何も変更していません"},
    {Text::SetupSummary, "a run's setup notes (KEY = VALUE), shown or changed beside the file",
     "走行のセッティングメモ (項目 = 値) を表示・変更 (ファイルの横に保存)"},
    {Text::SetupFile, "the data file (its bytes are never changed)",
     "データファイル (ファイル自体は変更しない)"},
    {Text::SetupNotes, "notes to set; an empty VALUE keeps the key with no value",
     "設定するメモ。値が空なら値なしで項目を残す"},
    {Text::SetupRemove, "remove the note of KEY (may be given more than once)",
     "項目 KEY のメモを削除 (複数回指定可)"},
    {Text::SetupJson, "as one JSON object (docs/cli-json.md)",
     "JSON オブジェクト 1 つで出力 (docs/cli-json.md)"},
    {Text::SetupExit,
     "Exit status: 0 shown or changed, 1 nothing to change (every note as given already, no "
     "such key to remove), 2 wrong arguments, the file cannot be read, or the notes cannot be "
     "read or saved. Setting or removing a note confirms notes carried from the previous run.",
     "終了コード: 0 表示または変更した、1 変更なし (すでに同じ値・削除する項目がない)、2 引数の"
     "誤り・ファイルを読めない・メモを読めないまたは保存できない。メモを設定・削除すると、前の"
     "走行から引き継いだメモは確認済みになります。"},
    {Text::SetupCarried, "(carried from the car's previous run, not yet confirmed)",
     "(前の走行から引き継ぎ、未確認)"},
    {Text::SetupNone, "no setup notes", "セッティングメモはありません"},
    {Text::SetupNotStandardInput,
     "setup notes are kept beside a file: standard input has none",
     "セッティングメモはファイルの横に保存されます。標準入力にはありません"},
    {Text::SetupBadNote, "'{}' is not KEY=VALUE with a KEY", "'{}' は 項目=値 の形ではありません"},
    {Text::SetupSetAndRemoved, "'{}' is both set and removed",
     "'{}' を設定と削除の両方に指定しています"},
    {Text::SetupNothingToChange, "the notes are as given already; nothing changed",
     "メモはすでに指定どおりです。何も変更していません"},
    {Text::SetupFileLeft, "the setup file is left as it is; nothing changed",
     "セッティングメモのファイルはそのままです。何も変更していません"},
    {Text::CarsSummary, "names of the cars, kept in the run library (shared with it)",
     "車名 (ラン一覧のフォルダーに保存し、共有される)"},
    {Text::CarsLibrary, "the library folder (default: the one the window keeps runs in)",
     "ラン一覧のフォルダー (省略時はウィンドウが走行を保存するフォルダー)"},
    {Text::CarsName, "name car N (0 to 255); an empty NAME takes the name away",
     "車番 N (0～255) に名前を付ける。NAME が空なら名前を消す"},
    {Text::CarsJson, "as one JSON array (docs/cli-json.md)",
     "JSON の配列で出力 (docs/cli-json.md)"},
    {Text::CarsExit,
     "Exit status: 0 shown or named, 1 every name as given already, 2 wrong arguments or the "
     "names cannot be read or saved.",
     "終了コード: 0 表示または名前を付けた、1 すでに指定どおり、2 引数の誤り・車名を読めない"
     "または保存できない。"},
    {Text::CarsNone, "no car has a name", "名前の付いた車はありません"},
    {Text::CarsBadName, "'{}' is not N=NAME with N from 0 to 255",
     "'{}' は N=NAME (N は 0～255) の形ではありません"},
    {Text::CarsNothingToChange, "the names are as given already; nothing changed",
     "車名はすでに指定どおりです。何も変更していません"},
    {Text::CarsFileLeft, "the car names are left as they are; nothing changed",
     "車名はそのままです。何も変更していません"},
    {Text::CarsFromCopy, "names from a synchronising tool's copy: {}",
     "同期ツールのコピーから読んだ名前: {}"},
    {Text::RunsSetup, "only runs with the setup note KEY=VALUE (may be given more than once)",
     "セッティングメモが 項目=値 の走行だけ (複数回指定可)"},
    {Text::EffectSummary,
     "whether a setting made the car faster: each value of a setup note against the value run "
     "most, on the days both were run",
     "セッティングの効果: メモの値ごとに、最も多く走った値と同じ日の走行どうしで比べる"},
    {Text::EffectKey, "the setup note to compare the values of (as in 'motor = B': motor)",
     "値を比べるセッティングメモの項目 ('motor = B' なら motor)"},
    {Text::EffectJson, "as one JSON array, one object per value (docs/cli-json.md)",
     "JSON の配列で出力 (値ごとに 1 つ、docs/cli-json.md)"},
    {Text::EffectExit,
     "Exit status: 0 shown, 1 no run has a note of KEY, 2 wrong arguments or the library "
     "cannot be read. Only confirmed laps count (no lap to check); a value never run on a day "
     "the reference was run says so instead of a difference.",
     "終了コード: 0 表示した、1 項目 KEY のメモを持つ走行がない、2 引数の誤り・ラン一覧を読めない。"
     "数えるのは確定ラップだけ (要確認のラップを除く)。基準と同じ日に走っていない値は、差の代わりに"
     "そのことを示します。"},
    {Text::EffectNoRuns, "no run has a setup note '{}'", "セッティングメモ '{}' を持つ走行はありません"},
    {Text::EffectUnreadable, "{} runs with the note could not be read and were left out",
     "メモを持つ走行のうち {} 件は読めないため除きました"},
    {Text::ImportSummary,
     "bring runs kept elsewhere into the run library; --undo takes the last import back",
     "別の場所に保存された走行をラン一覧に取り込む。--undo で直前の取り込みを取り消す"},
    {Text::ImportFolders, "folders to import from, sub-folders too (their files are only read)",
     "取り込み元のフォルダー。サブフォルダーも含む (ファイルは読むだけで変更しない)"},
    {Text::ImportUndo, "move the files the last import added to the trash",
     "直前の取り込みで追加したファイルをゴミ箱へ移動"},
    {Text::ImportJson, "the summary as one JSON object (docs/cli-json.md)",
     "結果を JSON オブジェクト 1 つで出力 (docs/cli-json.md)"},
    {Text::ImportExit,
     "Exit status: 0 imported (also when every run was there already) or undone, 1 some files "
     "were unreadable, the import was stopped (Ctrl+C) or there was nothing to undo, 2 wrong "
     "arguments, the library or a source folder cannot be used, or a file could not be moved "
     "to the trash.",
     "終了コード: 0 取り込んだ (すべて取り込み済みでも) または取り消した、1 読めないファイルが"
     "あった・取り込みを中止した (Ctrl+C)・取り消す取り込みがない、2 引数の誤り・ラン一覧または"
     "取り込み元のフォルダーを使えない・ゴミ箱へ移動できないファイルがあった。"},
    {Text::ImportDone, "{} imported, {} already there, {} new versions, {} unreadable, {} dates guessed",
     "取り込み {} 件、取り込み済み {} 件、新しい版 {} 件、読めないファイル {} 件、日時を推定 {} 件"},
    {Text::ImportCorrectionsLeft, "the run was imported without its corrections: ",
     "修正ファイルなしで取り込みました: "},
    {Text::ImportStopped, "stopped after {} of {} files", "{} 件を処理して中止しました (全 {} 件)"},
    {Text::ImportKeptSoFar, "what was imported stays; import --undo takes it back",
     "取り込んだ走行はそのままです。import --undo で取り消せます"},
    {Text::ImportNoFolders, "give the folders to import from, or --undo",
     "取り込み元のフォルダーか --undo を指定してください"},
    {Text::ImportUndoTakesNoFolders, "--undo takes no folders", "--undo にはフォルダーを指定できません"},
    {Text::UndoDone, "{} files moved to the trash", "{} 個のファイルをゴミ箱へ移動しました"},
    {Text::UndoMissing, "no longer there, skipped: {}", "すでにないため飛ばしました: {}"},
    {Text::UndoFailed, "could not be moved to the trash, left where it is: {}",
     "ゴミ箱へ移動できないため、そのままです: {}"},
    {Text::UndoNothing, "no import to undo", "取り消す取り込みはありません"},
    {Text::UndoForeignRecord, "{} is no record of an import by this version; nothing was moved",
     "{} はこのバージョンの取り込みの記録ではありません。何も移動していません"},
    {Text::UnknownVerb, "unknown verb '{}' (korimet-cli --help lists them)",
     "'{}' という動作はありません (korimet-cli --help で一覧を表示)"},
    {Text::MissingVerb, "no verb given (korimet-cli --help lists them)",
     "動作が指定されていません (korimet-cli --help で一覧を表示)"},
    {Text::UnexpectedArgument, "unexpected argument: {}", "余分な引数があります: {}"},
    {Text::UnknownOption, "unknown option: {}", KORIMET_TR("Korimet", "不明なオプションです: {}")},
    {Text::MissingArgument, "{} is missing", "{} が指定されていません"},
    {Text::OptionNeedsValue, "{} needs one value", KORIMET_TR("Korimet", "{} には値を 1 つ指定してください")},
    {Text::OptionTwice, "{} is given more than once", "{} が 2 回以上指定されています"},
    {Text::NotWholeNumberIn, "{} is not a whole number from {} to {}",
     "{} は {}～{} の整数ではありません"},
    {Text::WrongArguments, "wrong arguments: {}", KORIMET_TR("Korimet", "引数が正しくありません: {}")},
    {Text::ExactlyTwoArguments, "needs MINUTES and FILE.krt, nothing else",
     "MINUTES と FILE.krt の 2 つだけを指定してください"},
    {Text::HeadCar, "Car", "車番"},
    {Text::HeadLaps, "Laps", "周回数"},
    {Text::HeadTarget, "Target", "目標"},
    {Text::HeadBest, "Best", "ベスト"},
    {Text::HeadAverage, "Average", "平均"},
    {Text::HeadWorst, "Worst", "ワースト"},
    {Text::HeadRace, "Race", "レース"},
    {Text::HeadMarks, "(B best, W worst, T at or under the target)",
     "(B ベスト、W ワースト、T 目標以内)"},
    {Text::HeadMemo, "Memo:", "メモ:"},
    {Text::CannotRead, "cannot read {}: {}", "{} を読めません: {}"},
    {Text::ErrorReading, "error reading {}: {}", "{} の読み込み中に失敗しました: {}"},
    {Text::CannotCreate, "cannot create {}: {}", "{} を作成できません: {}"},
    {Text::StandardInput, "standard input", "標準入力"},
    {Text::OneStandardInput, "only one of FILE.krt and OTHER.krt can be - (standard input)",
     "FILE.krt と OTHER.krt のうち - (標準入力) にできるのは 1 つだけです"},
    {Text::RunsNotSaved, "{} of {} runs were not saved", "{} 件の走行を保存できませんでした (全 {} 件)"},
    {Text::NoFrameFound, "no frame found in {}", "{} にフレームがありません"},
    {Text::NoRaceLine, "a race of {} minutes is no race: no race line is shown",
     "{} 分のレースは模擬できません: レース模擬結果は表示されません"},
    {Text::RaceMinutesMissing, "no race length (minutes) given", "レース時間(分)が指定されていません"},
    {Text::RaceMinutesNotNumber, "the race length (minutes) is not a number: {}",
     "レース時間(分)が数値ではありません: {}"},
    {Text::CountNotWhole, "--count needs a whole number of 1 or more",
     "--count には 1 以上の整数を指定してください"},
    {Text::NotAPort, "{} is not a port; use COM1 to COM8 or a device path",
     "{} はポートではありません。COM1～COM8 またはデバイスのパスを指定してください"},
    {Text::CannotOpen, "cannot open {}: {}", "{} を開けません: {}"},
    {Text::CannotSetLine, "cannot set 19200,N,8,1 on {}: {}", "{} を 19200,N,8,1 に設定できません: {}"},
    {Text::WentAway, "{} went away", "{} が使えなくなりました"},
    {Text::ListeningOn, "listening on {} (Ctrl+C ends)", "{} を受信中 (Ctrl+C で終了)"},
    {Text::NotAServeAddress, "--serve needs a port number or ADDRESS:NUMBER (an IP address): {}",
     "--serve にはポート番号または ADDRESS:NUMBER (IP アドレス) を指定してください: {}"},
    {Text::CannotServe, "cannot serve the pit view on {} (port in use or address not here)",
     "{} でピットビューを配信できません (ポートが使用中かアドレスがありません)"},
    {Text::CannotWriteOutput, "cannot write to standard output: {}", "標準出力に書き込めません: {}"},
    {Text::PaintFailed, "the page cannot be drawn", texts::kPaintFailed},
    {Text::NotAnOutput, "not a file, a pipe or a character device: it was left as it is",
     texts::kNotAnOutput},
    {Text::WindowSummary, "Korimet: downloads, shows and compares the runs of a lap timer.",
     KORIMET_TR("Korimet", "Korimet: ラップタイマーの走行データをダウンロード・表示・比較します。")},
    {Text::WindowUsage, "Usage: korimet [options] [FILE.krt]", KORIMET_TR("Korimet", "使い方: korimet [オプション] [FILE.krt]")},
    {Text::WindowHelpFlag, "Displays this help and exits.", KORIMET_TR("Korimet", "このヘルプを表示して終了します。")},
    {Text::WindowVersionFlag, "Displays version information.", KORIMET_TR("Korimet", "バージョンを表示して終了します。")},
    {Text::WindowFileArgument, "A run file to open at start, as File > Open opens it.",
     KORIMET_TR("Korimet", "起動時に開く走行ファイル (ファイル > 開く と同じように開く)")},
    {Text::WindowTooManyFiles, "only one file can be opened at a time",
     KORIMET_TR("Korimet", "一度に開けるファイルは 1 つだけです")},
    {Text::WindowTryHelp, "(see 'korimet --help')", KORIMET_TR("Korimet", "('korimet --help' を参照)")},
    {Text::OptionTakesNoValue, "{} takes no value", KORIMET_TR("Korimet", "{} には値を指定できません")},
};
// clang-format on

// A text added to `Text` without its entry here, or out of order, does not compile.
constexpr bool tableInOrder() {
    // Each entry's key must equal its index, which is what lets operator() index the table by key
    // directly.
    for (std::size_t i = 0; i < std::size(kTextTable); ++i) {
        // A missing entry shifts every later one back a place, or leaves a trailing
        // value-initialised entry whose key is the first Text, so some index mismatches.
        if (kTextTable[i].key != static_cast<Text>(i)) return false;
    }
    // Reached only when every one of the Text::Count entries sits at its own index.
    return true;
}
// A failed check stops the build, so an incomplete table can never run.
static_assert(tableInOrder(), "kTextTable must list every Text once, in order");

// Looks the entry up by key with no search, relying on the order checked above; the result is a C
// string that lives as long as the table or the cache.
const char* Texts::operator()(Text key) const {
    const TextEntry& entry = kTextTable[static_cast<std::size_t>(key)];
    // With a wording function set, the Japanese text is what it receives as its source, and the
    // language_ choice below is not used.
    if (wording_) {
        // try_emplace inserts an empty string only on the first request for a key; later requests
        // find it and skip wording_, so each entry is worded once.
        auto [at, added] = worded_.try_emplace(key);
        // The worded text is stored in the cache, so the returned pointer refers to the cached
        // string, not to a temporary.
        if (added) at->second = wording_(entry.ja);
        return at->second.c_str();
    }
    // Without a wording function the table's own strings are returned, Japanese when the language
    // is Japanese and English otherwise.
    return language_ == Language::Japanese ? entry.ja : entry.en;
}

// Fills the entry's "{}" placeholders from left to right with the details in order.
std::string Texts::with(Text key, std::initializer_list<std::string_view> details) const {
    std::string text = (*this)(key);
    // from moves past each inserted detail, so a detail that itself contains "{}" is never filled
    // in turn.
    std::size_t from = 0;
    // For "{} of {} runs were not saved" with details "3" and "10" the result is "3 of 10 runs
    // were not saved".
    for (std::string_view detail : details) {
        const std::size_t at = text.find("{}", from);
        // More details than placeholders: the extra ones are dropped; fewer details leave the
        // remaining "{}" in the text.
        if (at == std::string::npos) break;
        text.replace(at, 2, detail);
        from = at + detail.size();
    }
    return text;
}

// File errors are worded by fileMessage in this Texts' language.
std::string Texts::file(const FileError& error) const { return fileMessage(error, language_); }

// Turns a system error number into a reason in the same language.
std::string Texts::reason(int error) const { return systemReason(error, language_); }

// A tool refusal is worded by toolRefusalMessage in the same language.
std::string Texts::tool(const ToolRefusal& refusal) const {
    return toolRefusalMessage(refusal, language_);
}

namespace {

// Byte count of the UTF-8 sequence started by lead: 1 below 0x80, 2 up to 0xDF, 3 up to 0xEF, 4
// above; every caller clamps the result to the bytes left in the string.
std::size_t sequenceLength(unsigned char lead) {
    // A byte from 0x80 to 0xBF is counted as the lead of a two-byte sequence, so a stray
    // continuation byte is taken together with the byte after it.
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Three-byte and longer sequences are CJK here, but for the half-width katakana block
// (U+FF61..U+FF9F: EF BD A1..EF BD BF and EF BE 80..EF BE 9F), which takes one column.
std::size_t characterWidth(std::string_view character) {
    // ASCII and two-byte sequences take one column each.
    if (character.size() < 3) return 1;
    const auto second = static_cast<unsigned char>(character[1]);
    const auto third = static_cast<unsigned char>(character[2]);
    // Only the EF lead with the two second-byte ranges of that block counts as narrow; for example
    // EF BD B0 falls below A1 and is wide, while EF BE 9F is the last narrow one.
    const bool halfWidthKana =
        static_cast<unsigned char>(character[0]) == 0xEF &&
        ((second == 0xBD && third >= 0xA1) || (second == 0xBE && third <= 0x9F));
    // Any other sequence of three or more bytes, such as E3 81 82, takes two columns.
    return halfWidthKana ? 1 : 2;
}

// Marks that close a phrase: a line never starts with one.
bool closesPhrase(std::string_view character) {
    // Full-width and ASCII closing marks alike; a character matches only if its bytes equal one
    // mark exactly.
    constexpr std::string_view kClosing[] = {"、", "。", "，", "．", "）", "」", "』",
                                             "】", "・", "ー", "～", "…",  "：", "！",
                                             "？", ")",  ",",  ".",  ":",  ";"};
    for (std::string_view mark : kClosing) {
        if (character == mark) return true;
    }
    return false;
}

// Marks that open a phrase: a line never ends with one.
bool opensPhrase(std::string_view character) {
    // Full-width opening brackets and the ASCII "(".
    constexpr std::string_view kOpening[] = {"（", "「", "『", "【", "("};
    for (std::string_view mark : kOpening) {
        if (character == mark) return true;
    }
    return false;
}

// A piece of text that no line break splits, and the spaces before it.
struct Piece {
    // How many ASCII spaces came before the piece in its line; wrapToWidth drops them when the
    // piece starts a new line.
    std::size_t spaces = 0;
    // The piece's bytes, one or more whole characters.
    std::string text;
    // Columns the piece takes, as characterWidth counts them.
    std::size_t width = 0;
};

// Each run of narrow characters between spaces is one piece; each wide character is one,
// together with the marks that may not stand apart from it.
std::vector<Piece> piecesOf(std::string_view line) {
    // Only the ASCII space separates pieces; the full-width space is a character like any other.
    std::vector<Piece> pieces;
    std::size_t spaces = 0;
    // Set after each character, so only an opening mark directly before a character joins it.
    bool joinNext = false;  // the last piece ends with an opening mark
    // Whether the character just placed was wide; a narrow character after a wide one starts its
    // own piece.
    bool lastWide = false;
    for (std::size_t i = 0; i < line.size();) {
        // Clamped so a truncated sequence at the end of the line is taken as the bytes that
        // remain.
        const std::size_t length =
            std::min(sequenceLength(static_cast<unsigned char>(line[i])), line.size() - i);
        const std::string_view character = line.substr(i, length);
        i += length;
        // Spaces are counted, not kept, and end any joining to an opening mark before them.
        if (character == " ") {
            ++spaces;
            joinNext = false;
            continue;
        }
        const std::size_t width = characterWidth(character);
        const bool wide = width == 2;
        // A character joins the last piece only with no space in between and when the last piece
        // ends in an opening mark, the character closes a phrase, or it and the one before are
        // both narrow.
        const bool join = !pieces.empty() && spaces == 0 &&
                          (joinNext || closesPhrase(character) || (!wide && !lastWide));
        if (join) {
            pieces.back().text += character;
            pieces.back().width += width;
        } else {
            // The first character, any character after spaces, and a wide character not joined
            // above each start a new piece.
            pieces.push_back({spaces, std::string(character), width});
        }
        // The spaces belonged to the character just placed, so the count starts over.
        spaces = 0;
        joinNext = opensPhrase(character);
        lastWide = wide;
    }
    return pieces;
}

}  // namespace

// Sums characterWidth over the text's sequences: "Car 12" is 6 columns, and two wide characters
// are 4.
std::size_t displayWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        // The same clamping as in piecesOf, so a cut-off sequence at the end still counts as one
        // character.
        const std::size_t length =
            std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        width += characterWidth(text.substr(i, length));
        i += length;
    }
    return width;
}

// column is where the text starts on the current line, indent the column of every further line,
// width the column no piece may pass unless it starts a line.
std::string wrapToWidth(std::string_view text, std::size_t column, std::size_t indent,
                        std::size_t width) {
    std::string out;
    bool firstLine = true;
    // The "<=" lets a trailing newline make one last, empty, indented line; empty text gives an
    // empty string.
    for (std::size_t start = 0; start <= text.size();) {
        // Each newline in the text ends a line; find returns npos on the last one, clamped to the
        // end.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // Every line after the first starts on a fresh indented line, whatever column the previous
        // one ended at.
        if (!firstLine) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
        }
        // The first piece of each line is placed without its spaces and never moved, even when it
        // alone passes width.
        bool lineEmpty = true;
        for (const Piece& piece : piecesOf(text.substr(start, end - start))) {
            const std::size_t spaces = lineEmpty ? 0 : piece.spaces;
            // With column 15, width 20 and a 5-column piece after one space, 15 + 1 + 5 = 21
            // passes 20, so the piece starts a new line at indent and its spaces are dropped.
            if (!lineEmpty && column + spaces + piece.width > width) {
                out += "\n" + std::string(indent, ' ');
                column = indent;
            } else {
                // Otherwise the spaces before the piece are kept and counted in the column.
                out.append(spaces, ' ');
                column += spaces;
            }
            out += piece.text;
            column += piece.width;
            lineEmpty = false;
        }
        // Later lines start at indent, set when their newline is written.
        firstLine = false;
        // Skips the newline itself; after the last line start passes the text's size and the loop
        // ends.
        start = end + 1;
    }
    return out;
}

}  // namespace korimet::cli
