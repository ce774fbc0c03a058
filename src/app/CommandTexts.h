#pragma once

#include <string_view>

namespace murvel {

// The command line's own texts, in one place so that they can be translated.

inline constexpr std::string_view COMMAND_USAGE =
    "Usage: murvel [OPTION]... [COMMAND [ARGUMENT]...]\n"
    "Keeps a short queue of tasks in the files of one folder. With no command, shows the\n"
    "queue window on that folder.\n"
    "\n"
    "Commands:\n"
    "  add TEXT...     add one task per argument (- reads one task per line from the input)\n"
    "  list            print the tasks numbered, the current one first and marked with *\n"
    "  done [N]        finish task N of the list (the current one without N) and print it\n"
    "  next            move the current task to the end of the queue and print the new one\n"
    "  help            show this text\n"
    "\n"
    "Options:\n"
    "      --dir=DIR       use the files in DIR instead of the working directory\n"
    "      --user-folder   use the files in $XDG_DATA_HOME/murvel (~/.local/share/murvel),\n"
    "                      made on first use\n"
    "      --plain         list: the texts alone, one per line, without numbers or mark\n"
    "  -h, --help          show this text and exit\n"
    "  -V, --version       show the version and exit\n"
    "  --                  end of options: a task text may then begin with -\n"
    "\n"
    "Exit status: 0 done; 1 refused (a full queue, nothing to finish, no such task, the task\n"
    "changed meanwhile); 2 a usage error or a failed read or write.\n";

// Usage errors, each one line; %s stands for the option, command or argument.
inline constexpr std::string_view USAGE_UNRECOGNIZED = "unrecognized option '%s'";
inline constexpr std::string_view USAGE_AMBIGUOUS = "option '%s' is ambiguous";
inline constexpr std::string_view USAGE_NO_VALUE = "option '%s' doesn't allow an argument";
inline constexpr std::string_view USAGE_NEEDS_VALUE = "option '%s' requires an argument";
inline constexpr std::string_view USAGE_EMPTY_VALUE =
    "option '%s' needs a folder, not an empty text";
inline constexpr std::string_view USAGE_INVALID_SHORT = "invalid option -- '%s'";
inline constexpr std::string_view USAGE_UNKNOWN_COMMAND = "unknown command '%s'";
inline constexpr std::string_view USAGE_NO_ARGUMENTS = "%s takes no arguments";
inline constexpr std::string_view USAGE_PLAIN_FOR_LIST = "option '--plain' is for list only";
inline constexpr std::string_view USAGE_ADD_NEEDS_TASK =
    "add needs a task (or - to read them from the input)";
inline constexpr std::string_view USAGE_DONE_ONE_NUMBER = "done takes at most one task number";
inline constexpr std::string_view USAGE_INVALID_NUMBER = "invalid task number '%s'";
inline constexpr std::string_view USAGE_DIR_AND_USER_FOLDER =
    "options '--dir' and '--user-folder' exclude each other";

inline constexpr std::string_view COMMAND_TRY_HELP = "Try 'murvel --help' for more information.";
inline constexpr std::string_view COMMAND_NOTHING_TO_FINISH = "no task to finish";
inline constexpr std::string_view COMMAND_NO_SUCH_TASK = "no task";
inline constexpr std::string_view COMMAND_LIST_HAS = "the list has";
inline constexpr std::string_view COMMAND_CURRENT_CHANGED =
    "the current task changed meanwhile; nothing finished";
inline constexpr std::string_view COMMAND_TASK_CHANGED =
    "the task changed meanwhile; nothing finished";
inline constexpr std::string_view COMMAND_QUEUE_EMPTY = "the queue is empty";
inline constexpr std::string_view COMMAND_WRITE_FAILED = "write error on standard output";
inline constexpr std::string_view COMMAND_NO_CURRENT_FOLDER = "no working directory";
inline constexpr std::string_view COMMAND_NO_USER_FOLDER = "cannot use the user folder";

} // namespace murvel
