#include "app/CommandLine.h"

#include "app/ArgumentPath.h"
#include "app/CommandTexts.h"
#include "controller/WindowTexts.h"
#include "queue/NewTaskText.h"
#include "session/QueueSession.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace murvel {

namespace {

/// What the arguments ask for, options read and the operands in order.
struct Request {
    std::vector<std::string> Operands;
    std::optional<std::string> Dir;
    bool UserFolder = false;
    bool Plain = false;
};

enum class Option { Dir, UserFolder, Plain, Help, Version };

struct LongOption {
    std::string_view Name;
    Option Id;
    bool TakesValue;
};

constexpr LongOption LONG_OPTIONS[] = {
    {"dir", Option::Dir, true},          {"user-folder", Option::UserFolder, false},
    {"plain", Option::Plain, false},     {"help", Option::Help, false},
    {"version", Option::Version, false},
};

/// A usage error or the end of the run found while the options are read.
struct Stop {
    int Status = EXIT_DONE;
};

/// text with its one "%s" replaced by value.
std::string Fill(std::string_view text, const std::string& value) {
    std::string filled(text);
    if (const std::size_t at = filled.find("%s"); at != std::string::npos) {
        filled.replace(at, 2, value);
    }
    return filled;
}

int Usage(std::ostream& err, const std::string& problem) {
    err << "murvel: " << problem << "\n" << COMMAND_TRY_HELP << "\n";
    return EXIT_FAILED;
}

void WriteLine(std::ostream& out, std::string_view text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.put('\n');
}

/// Finds a long option by its whole name or an unambiguous start of it; nullptr otherwise.
const LongOption* FindLong(std::string_view name, bool& ambiguous) {
    const LongOption* found = nullptr;
    ambiguous = false;
    for (const LongOption& option : LONG_OPTIONS) {
        if (option.Name == name) {
            return &option;
        }
        if (option.Name.substr(0, name.size()) == name) {
            ambiguous = found != nullptr;
            found = &option;
        }
    }
    return ambiguous ? nullptr : found;
}

/**
 * Reads the arguments into request. A usage error, --help or --version ends the run there,
 * in the order given, as GNU programs do.
 */
std::optional<Stop> ReadArguments(const std::vector<std::string>& args, Request& request,
                                  std::ostream& out, std::ostream& err) {
    bool options = true;
    const auto act = [&](Option id, const std::string* value) -> std::optional<Stop> {
        switch (id) {
        case Option::Dir:
            request.Dir = *value;
            break;
        case Option::UserFolder:
            request.UserFolder = true;
            break;
        case Option::Plain:
            request.Plain = true;
            break;
        case Option::Help:
            out << COMMAND_USAGE;
            return Stop{EXIT_DONE};
        case Option::Version:
            out << "murvel " << MURVEL_VERSION << "\n";
            return Stop{EXIT_DONE};
        }
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!options || arg.size() < 2 || arg[0] != '-') {
            request.Operands.push_back(arg); // "-" too: the input
            continue;
        }
        if (arg == "--") {
            options = false;
            continue;
        }
        if (arg[1] == '-') {
            const std::size_t equals = arg.find('=');
            const std::string name =
                arg.substr(2, equals == std::string::npos ? equals : equals - 2);
            bool ambiguous = false;
            const LongOption* option = FindLong(name, ambiguous);
            if (option == nullptr) {
                return Stop{
                    Usage(err, Fill(ambiguous ? USAGE_AMBIGUOUS : USAGE_UNRECOGNIZED, arg))};
            }
            const std::string shown = "--" + std::string(option->Name);
            std::string value;
            if (!option->TakesValue) {
                if (equals != std::string::npos) {
                    return Stop{Usage(err, Fill(USAGE_NO_VALUE, shown))};
                }
            } else if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return Stop{Usage(err, Fill(USAGE_NEEDS_VALUE, shown))};
            }
            if (option->TakesValue && value.empty()) {
                return Stop{Usage(err, Fill(USAGE_EMPTY_VALUE, shown))};
            }
            if (auto stop = act(option->Id, &value)) {
                return stop;
            }
            continue;
        }
        for (std::size_t at = 1; at < arg.size(); ++at) {
            const char letter = arg[at];
            if (letter != 'h' && letter != 'V') {
                return Stop{Usage(err, Fill(USAGE_INVALID_SHORT, std::string(1, letter)))};
            }
            if (auto stop = act(letter == 'h' ? Option::Help : Option::Version, nullptr)) {
                return stop;
            }
        }
    }
    return std::nullopt;
}

/// The task number N of "done N": 1 and up, decimal digits only; 0 when it is none.
int TaskNumber(const std::string& text) {
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    return std::atoi(text.c_str());
}

int Add(QueueSession& session, const std::vector<std::string>& texts, std::ostream& err) {
    for (const std::string& given : texts) {
        const std::string text = NewTaskText(given);
        if (text.empty()) {
            continue;
        }
        const CommandOutcome outcome = session.Add(text);
        if (outcome.QueueFull) {
            err << "murvel: " << CLI_QUEUE_FULL << "\n";
            return EXIT_REFUSED;
        }
        if (!outcome.Result || session.HasUnsaved()) {
            return EXIT_FAILED; // the session told the reason
        }
    }
    return EXIT_DONE;
}

int List(QueueSession& session, bool plain, std::ostream& out) {
    const QueueView view = session.ComputeView();
    const int width = static_cast<int>(std::to_string(view.Count).size());
    for (int i = 0; i < view.Count; ++i) {
        const char* text = i == 0 ? view.CurrentText : view.Others[static_cast<std::size_t>(i - 1)];
        if (!plain) {
            const std::string number = std::to_string(i + 1);
            out << (i == 0 ? '*' : ' ') << std::string(width - number.size() + 1, ' ') << number
                << ' ';
        }
        WriteLine(out, text);
    }
    return EXIT_DONE;
}

int Done(QueueSession& session, int number, std::ostream& out, std::ostream& err) {
    const QueueView view = session.ComputeView();
    if (view.Count == 0) {
        err << "murvel: " << COMMAND_NOTHING_TO_FINISH << "\n";
        return EXIT_REFUSED;
    }
    const int position = number > 0 ? number - 1 : 0;
    if (position >= view.Count) {
        err << "murvel: " << COMMAND_NO_SUCH_TASK << " " << number << " (" << COMMAND_LIST_HAS
            << " " << view.Count << ")\n";
        return EXIT_REFUSED;
    }
    const std::string task(position == 0 ? view.CurrentText
                                         : view.Others[static_cast<std::size_t>(position - 1)]);
    const CommandOutcome outcome = session.DelAt(position, task);
    if (!outcome.Result || session.HasUnsaved()) {
        return EXIT_FAILED;
    }
    if (outcome.Stale) {
        err << "murvel: " << (number > 0 ? COMMAND_TASK_CHANGED : COMMAND_CURRENT_CHANGED) << "\n";
        return EXIT_REFUSED;
    }
    WriteLine(out, task);
    return EXIT_DONE;
}

int Next(QueueSession& session, std::ostream& out, std::ostream& err) {
    const CommandOutcome outcome = session.MoveCurrentToEnd();
    if (!outcome.Result) {
        return EXIT_FAILED;
    }
    const QueueView view = session.ComputeView();
    if (view.Count == 0) {
        err << "murvel: " << COMMAND_QUEUE_EMPTY << "\n";
        return EXIT_REFUSED;
    }
    WriteLine(out, view.CurrentText);
    return EXIT_DONE;
}

/// The folder the request names; empty with a status on a failure.
std::optional<std::filesystem::path>
ChooseFolder(const Request& request, const EnvironmentLookup& env, std::ostream& err, int& status) {
    if (request.Dir) {
        return PathFromArgument(*request.Dir);
    }
    std::string problem;
    if (request.UserFolder) {
        const EnvironmentLookup lookup =
            env ? env : [](const char* name) -> const char* { return std::getenv(name); };
        const std::filesystem::path folder = UserFolderPath(lookup, problem);
        if (!folder.empty() && MakeUserFolder(folder, problem)) {
            return folder;
        }
        err << "murvel: " << COMMAND_NO_USER_FOLDER;
        if (!folder.empty()) {
            err << " " << folder.string();
        }
        err << ": " << problem << "\n";
        status = EXIT_FAILED;
        return std::nullopt;
    }
    return std::filesystem::path();
}

int Run(const Request& request, std::istream& in, std::ostream& out, std::ostream& err,
        const std::filesystem::path& chosen) {
    const std::string& command = request.Operands.front();
    const std::vector<std::string> rest(request.Operands.begin() + 1, request.Operands.end());

    std::vector<std::string> texts = rest;
    if (command == "add" && rest.size() == 1 && rest.front() == "-") {
        texts.clear();
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            texts.push_back(line);
        }
    }

    std::filesystem::path dir = chosen;
    if (dir.empty()) {
        std::error_code ec;
        dir = std::filesystem::current_path(ec);
        if (ec) {
            err << "murvel: " << COMMAND_NO_CURRENT_FOLDER << ": " << ec.message() << "\n";
            return EXIT_FAILED;
        }
    }
    QueueSession session(dir);
    if (!session.Folder().OpenResult() || !session.Start()) {
        return EXIT_FAILED;
    }
    const int status = [&] {
        if (command == "add") {
            return Add(session, texts, err);
        }
        if (command == "list") {
            return List(session, request.Plain, out);
        }
        if (command == "done") {
            return Done(session, rest.empty() ? 0 : TaskNumber(rest.front()), out, err);
        }
        return Next(session, out, err);
    }();
    // What the window's tool tip tells, for the user at a terminal.
    if (const std::size_t merged = session.MergedCopies(); merged > 0) {
        err << "murvel: merged " << merged << " conflict cop" << (merged == 1 ? "y" : "ies")
            << " from another machine\n";
    }
    return status;
}

/// Ends a run: a command whose output did not all reach out failed, whatever it did.
int Finish(int status, std::ostream& out, std::ostream& err) {
    out.flush();
    if (!out) {
        err << "murvel: " << COMMAND_WRITE_FAILED << "\n";
        return EXIT_FAILED;
    }
    return status;
}

/// A usage error in the operands, or nothing when the command can run.
std::optional<std::string> CheckOperands(const Request& request) {
    const std::string& command = request.Operands.front();
    const std::size_t extra = request.Operands.size() - 1;
    const bool known =
        command == "add" || command == "list" || command == "done" || command == "next";
    if (!known) {
        return Fill(USAGE_UNKNOWN_COMMAND, command);
    }
    if (request.Plain && command != "list") {
        return std::string(USAGE_PLAIN_FOR_LIST);
    }
    if (command == "add" && extra == 0) {
        return std::string(USAGE_ADD_NEEDS_TASK);
    }
    if (command == "done") {
        if (extra > 1) {
            return std::string(USAGE_DONE_ONE_NUMBER);
        }
        if (extra == 1 && TaskNumber(request.Operands[1]) == 0) {
            return Fill(USAGE_INVALID_NUMBER, request.Operands[1]);
        }
    }
    if ((command == "list" || command == "next") && extra > 0) {
        return Fill(USAGE_NO_ARGUMENTS, command);
    }
    return std::nullopt;
}

} // namespace

std::optional<int> RunCommandLine(int argc, const char* const* argv, std::istream& in,
                                  std::ostream& out, std::ostream& err, WindowRequest* window,
                                  const EnvironmentLookup& env) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    Request request;
    const std::optional<Stop> stop = ReadArguments(args, request, out, err);
    WindowRequest ignored;
    WindowRequest& asked = window != nullptr ? *window : ignored;
    asked.Wanted = request.Operands.empty();
    if (stop) {
        return Finish(stop->Status, out, err);
    }
    if (request.Dir && request.UserFolder) {
        return Usage(err, std::string(USAGE_DIR_AND_USER_FOLDER));
    }
    if (request.Operands.empty() && request.Plain) {
        return Usage(err, std::string(USAGE_PLAIN_FOR_LIST));
    }
    if (!request.Operands.empty() && request.Operands.front() == "help") {
        out << COMMAND_USAGE;
        return Finish(EXIT_DONE, out, err);
    }
    if (!request.Operands.empty()) {
        if (const std::optional<std::string> problem = CheckOperands(request)) {
            return Usage(err, *problem);
        }
    }
    int status = EXIT_DONE;
    const std::optional<std::filesystem::path> folder = ChooseFolder(request, env, err, status);
    if (!folder) {
        return status;
    }
    if (request.Operands.empty()) {
        asked.Folder = *folder;
        return std::nullopt;
    }
    return Finish(Run(request, in, out, err, *folder), out, err);
}

} // namespace murvel
