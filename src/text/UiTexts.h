#pragma once

#include "text/UiText.h"

namespace murvel {

// Every text the user reads, in both languages, for both windows and the command line. A text
// with %1 ... is filled in with Filled(). Stored files never take any of these.

// The queue window's control captions, by the template's own caption.
inline constexpr UiText CAPTION_BACKGROUND = {"背景色", "Colour"};
inline constexpr UiText CAPTION_RED = {"R：", "R:"};
inline constexpr UiText CAPTION_GREEN = {"G：", "G:"};
inline constexpr UiText CAPTION_BLUE = {"B：", "B:"};
inline constexpr UiText CAPTION_OPACITY = {"透明度：", "Opacity:"};
inline constexpr UiText CAPTION_APPLY = {"適用", "Apply"};

// What a screen reader calls each control.
inline constexpr UiText NAME_WINDOW = {"Murvel", "Murvel"};
inline constexpr UiText NAME_NOW = {"現在のタスク", "Current task"};
inline constexpr UiText NAME_NEXT_LIST = {"待っているタスク", "Waiting tasks"};
inline constexpr UiText NAME_COUNT = {"タスクの数", "Number of tasks"};
inline constexpr UiText NAME_NEW_TASK = {"新しいタスク", "New task"};
inline constexpr UiText NAME_RED = {"背景色の赤 (0 から 255)", "Background red (0 to 255)"};
inline constexpr UiText NAME_GREEN = {"背景色の緑 (0 から 255)", "Background green (0 to 255)"};
inline constexpr UiText NAME_BLUE = {"背景色の青 (0 から 255)", "Background blue (0 to 255)"};
inline constexpr UiText NAME_OPACITY = {"透明度 (0 から 255)", "Opacity (0 to 255)"};
inline constexpr UiText NAME_OPEN_ENTRY = {"入力パネルを開く", "Open the entry panel"};
inline constexpr UiText NAME_CLOSE_ENTRY = {"入力パネルを閉じる", "Close the entry panel"};
inline constexpr UiText NAME_OPEN_SETTINGS = {"設定パネルを開く", "Open the settings panel"};
inline constexpr UiText NAME_CLOSE_SETTINGS = {"設定パネルを閉じる", "Close the settings panel"};
/// How a control's Alt key is told where its caption cannot underline it.
inline constexpr UiText KEY_HINT = {"%1 (Alt+%2)", "%1 (Alt+%2)"};

// The tray's menu.
inline constexpr UiText MENU_SHOW = {"表示", "Show"};
inline constexpr UiText MENU_LIST = {"一覧", "Task list"};
inline constexpr UiText MENU_LOG = {"ログ", "Log"};
inline constexpr UiText MENU_HELP = {"ヘルプ", "Help"};
inline constexpr UiText MENU_EXIT = {"終了", "Exit"};

// Notices and questions.
/// Add found every slot in use.
inline constexpr UiText QUEUE_FULL_NOTICE = {"最大数登録されています。", "The queue is full."};
/// The two answers of the question at exit with changes unsaved.
inline constexpr UiText END_ANYWAY = {"終了する", "Exit anyway"};
inline constexpr UiText STAY = {"戻る", "Go back"};
/// The question's last line where the system's dialog has only Yes and No.
inline constexpr UiText END_QUESTION = {"終了しますか?", "Exit now?"};
/// Why a file could not be opened where the system says nothing more.
inline constexpr UiText NO_DEFAULT_HANDLER = {"既定のアプリケーションが見つかりません。",
                                              "No default application was found."};
/// A file could not be opened: %1 its name, %2 the reason.
inline constexpr UiText OPEN_FAILED = {"「%1」を開けませんでした。%2", "Could not open \"%1\". %2"};
inline constexpr UiText ABOUT_TITLE = {"ﾀﾞｲｱﾛｸﾞ", "About Murvel"};

// Why a file could not be opened, as the Windows shell reports it.
inline constexpr UiText SHELL_NO_MEMORY = {"メモリが足りません。", "Not enough memory."};
inline constexpr UiText SHELL_NOT_FOUND = {"ファイルが見つかりません。", "The file was not found."};
inline constexpr UiText SHELL_DENIED = {"アクセスが拒否されました。", "Access was denied."};
inline constexpr UiText SHELL_OTHER = {"開くことができませんでした。", "It could not be opened."};

// The settings boxes' refusals.
inline constexpr UiText REFUSE_NOT_INTEGER = {"整数を入力してください。", "Enter a whole number."};
inline constexpr UiText REFUSE_OUT_OF_RANGE = {"0 から 255 までの整数を入力してください。",
                                               "Enter a whole number from 0 to 255."};
inline constexpr UiText REFUSE_TOO_LONG = {"512 文字以内で入力してください。",
                                           "Enter at most 512 bytes."};

// The failure sign's lines: %1 the file, then ": " and the reason.
inline constexpr UiText FAIL_READ = {"%1 を読み込めません", "Cannot read %1"};
inline constexpr UiText FAIL_WRITE = {"%1 を保存できません", "Cannot save %1"};
inline constexpr UiText FAIL_APPEND = {"%1 に追記できません", "Cannot append to %1"};
inline constexpr UiText FAIL_LOCK = {"%1 をロックできません", "Cannot lock %1"};
inline constexpr UiText WORK_FOLDER = {"作業フォルダ", "the working folder"};
inline constexpr UiText FAULT_NOT_REGULAR = {"通常のファイルではありません", "not a regular file"};
inline constexpr UiText FAULT_TOO_LARGE = {"ファイルが大きすぎます (64 MiB まで)",
                                           "the file is too large (64 MiB at most)"};
inline constexpr UiText FAULT_UTF16 = {"UTF-16 のファイルは扱えません",
                                       "UTF-16 files cannot be used"};
inline constexpr UiText FAULT_FOLDER_GONE = {"作業フォルダが削除されています",
                                             "the working folder has been deleted"};
inline constexpr UiText FAULT_LOCK_BUSY = {"ほかの Murvel が使用中です",
                                           "another Murvel is using it"};
inline constexpr UiText UNSAVED_ADDS = {"保存されていないタスクが %1 件あります",
                                        "Tasks not saved: %1"};
inline constexpr UiText UNSAVED_FINISHES = {"完了したタスク %1 件がまだ一覧に残っています",
                                            "Finished tasks still in the list: %1"};
inline constexpr UiText UNSAVED_WARNING = {
    "タスク一覧を保存できません。いま終了すると次の変更が失われます。",
    "The task list cannot be saved. Exiting now loses these changes:"};
inline constexpr UiText UNSAVED_ADDED = {"追加: ", "Added: "};
inline constexpr UiText UNSAVED_FINISHED = {"完了 (一覧に残ります): ",
                                            "Finished (still in the list): "};
/// The tool tip's line after a sync tool's conflict copy (another machine's version of the
/// files) was merged, until the next command.
inline constexpr UiText MERGED_COPY_NOTE = {"別のマシンのコピーを統合しました",
                                            "A copy from another machine was merged"};
/// A missing list brought back from a leftover of an interrupted save: %1 the list, %2 the
/// leftover.
inline constexpr UiText RECOVERED_FROM = {"%1 がなかったため %2 から復元しました",
                                          "%1 was missing: recovered from %2"};
/// How standard error names a change that was lost when the system ended the run.
inline constexpr UiText LOST_ADD = {"murvel: 保存できなかったタスク: ", "murvel: task not saved: "};
inline constexpr UiText LOST_FINISH = {"murvel: 一覧から消せなかった完了タスク: ",
                                       "murvel: finished task still in the list: "};

// The system's reasons, where Murvel has its own words for them.
inline constexpr UiText SYS_ACCESS_DENIED = {"アクセスが拒否されました", "access denied"};
inline constexpr UiText SYS_DISK_FULL = {"ディスクの空き容量が足りません", "the disk is full"};
inline constexpr UiText SYS_QUOTA = {"ディスクの使用量の上限を超えました",
                                     "the disk quota is exceeded"};
inline constexpr UiText SYS_READ_ONLY_FS = {"読み取り専用のファイルシステムです",
                                            "the file system is read-only"};
inline constexpr UiText SYS_WRITE_PROTECTED = {"書き込みが禁止されています",
                                               "the medium is write-protected"};
inline constexpr UiText SYS_NOT_FOUND = {"ファイルまたはフォルダがありません",
                                         "no such file or folder"};
inline constexpr UiText SYS_IO_ERROR = {"入出力エラーが起きました", "an input/output error"};
inline constexpr UiText SYS_IS_FOLDER = {"フォルダです", "it is a folder"};
inline constexpr UiText SYS_LINK_LOOP = {"シンボリックリンクが多すぎます",
                                         "too many symbolic links"};
inline constexpr UiText SYS_IN_USE = {"ほかのプログラムがファイルを使用中です",
                                      "another program is using the file"};

// The command line's words.
inline constexpr UiText CLI_QUEUE_FULL = {"最大数登録されています。 (the queue is full)",
                                          "the queue is full"};

/// Every text above, for the checks that walk them all.
inline constexpr const UiText* ALL_UI_TEXTS[] = {
    &CAPTION_BACKGROUND,
    &CAPTION_RED,
    &CAPTION_GREEN,
    &CAPTION_BLUE,
    &CAPTION_OPACITY,
    &CAPTION_APPLY,
    &NAME_WINDOW,
    &NAME_NOW,
    &NAME_NEXT_LIST,
    &NAME_COUNT,
    &NAME_NEW_TASK,
    &NAME_RED,
    &NAME_GREEN,
    &NAME_BLUE,
    &NAME_OPACITY,
    &NAME_OPEN_ENTRY,
    &NAME_CLOSE_ENTRY,
    &NAME_OPEN_SETTINGS,
    &NAME_CLOSE_SETTINGS,
    &KEY_HINT,
    &MENU_SHOW,
    &MENU_LIST,
    &MENU_LOG,
    &MENU_HELP,
    &MENU_EXIT,
    &QUEUE_FULL_NOTICE,
    &END_ANYWAY,
    &STAY,
    &END_QUESTION,
    &NO_DEFAULT_HANDLER,
    &OPEN_FAILED,
    &ABOUT_TITLE,
    &SHELL_NO_MEMORY,
    &SHELL_NOT_FOUND,
    &SHELL_DENIED,
    &SHELL_OTHER,
    &REFUSE_NOT_INTEGER,
    &REFUSE_OUT_OF_RANGE,
    &REFUSE_TOO_LONG,
    &FAIL_READ,
    &FAIL_WRITE,
    &FAIL_APPEND,
    &FAIL_LOCK,
    &WORK_FOLDER,
    &FAULT_NOT_REGULAR,
    &FAULT_TOO_LARGE,
    &FAULT_UTF16,
    &FAULT_FOLDER_GONE,
    &FAULT_LOCK_BUSY,
    &UNSAVED_ADDS,
    &UNSAVED_FINISHES,
    &UNSAVED_WARNING,
    &UNSAVED_ADDED,
    &UNSAVED_FINISHED,
    &MERGED_COPY_NOTE,
    &RECOVERED_FROM,
    &LOST_ADD,
    &LOST_FINISH,
    &SYS_ACCESS_DENIED,
    &SYS_DISK_FULL,
    &SYS_QUOTA,
    &SYS_READ_ONLY_FS,
    &SYS_WRITE_PROTECTED,
    &SYS_NOT_FOUND,
    &SYS_IO_ERROR,
    &SYS_IS_FOLDER,
    &SYS_LINK_LOOP,
    &SYS_IN_USE,
    &CLI_QUEUE_FULL,
};

/** The template's caption in the chosen language: a caption above by its Japanese, else as is. */
std::string_view LocalCaption(std::string_view caption);

} // namespace murvel
