#include "app/CommandLine.h"

#include "controller/WindowTexts.h"
#include "queue/NewTaskText.h"
#include "session/QueueSession.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace murvel {

namespace {

constexpr const char* USAGE = "Usage: murvel [--dir DIR] [COMMAND]\n"
                              "With no command, shows the queue window.\n"
                              "Commands:\n"
                              "  add TEXT...   add one task per argument (- reads one per line)\n"
                              "  list          print the tasks, the current one first\n"
                              "  done          finish the current task and print it\n"
                              "  next          move the current task to the end of the queue\n"
                              "  --help        show this text\n"
                              "  --version     show the version\n"
                              "Exit status: 0 done, 1 refused, 2 usage error or file failure.\n";

int Usage(std::ostream& err, const std::string& problem) {
    err << "murvel: " << problem << "\n" << USAGE;
    return EXIT_FAILED;
}

void WriteLine(std::ostream& out, std::string_view text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.put('\n');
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

int List(QueueSession& session, std::ostream& out) {
    const QueueView view = session.ComputeView();
    if (view.Count > 0) {
        WriteLine(out, view.CurrentText);
    }
    for (int i = 0; i < view.OtherCount(); ++i) {
        WriteLine(out, view.Others[static_cast<std::size_t>(i)]);
    }
    return EXIT_DONE;
}

int Done(QueueSession& session, std::ostream& out, std::ostream& err) {
    session.ComputeView();
    const std::string current = session.CurrentText();
    if (current.empty()) {
        err << "murvel: no task to finish\n";
        return EXIT_REFUSED;
    }
    const CommandOutcome outcome = session.Del(current);
    if (!outcome.Result || session.HasUnsaved()) {
        return EXIT_FAILED;
    }
    if (outcome.Stale) {
        err << "murvel: the current task changed meanwhile; nothing finished\n";
        return EXIT_REFUSED;
    }
    WriteLine(out, current);
    return EXIT_DONE;
}

int Next(QueueSession& session, std::ostream& out, std::ostream& err) {
    const CommandOutcome outcome = session.MoveCurrentToEnd();
    if (!outcome.Result) {
        return EXIT_FAILED;
    }
    const QueueView view = session.ComputeView();
    if (view.Count == 0) {
        err << "murvel: the queue is empty\n";
        return EXIT_REFUSED;
    }
    WriteLine(out, view.CurrentText);
    return EXIT_DONE;
}

} // namespace

std::optional<int> RunCommandLine(int argc, const char* const* argv, std::istream& in,
                                  std::ostream& out, std::ostream& err) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) {
        return std::nullopt;
    }
    std::filesystem::path dir;
    std::size_t at = 0;
    if (args[at] == "--dir") {
        if (args.size() < 2) {
            return Usage(err, "--dir needs a folder");
        }
        dir = args[1];
        at = 2;
    }
    if (at == args.size()) {
        return Usage(err, "no command");
    }
    const std::string command = args[at++];
    const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(at), args.end());
    if (command == "--help" || command == "-h") {
        out << USAGE;
        return EXIT_DONE;
    }
    if (command == "--version") {
        out << "murvel " << MURVEL_VERSION << "\n";
        return EXIT_DONE;
    }
    const bool known =
        command == "add" || command == "list" || command == "done" || command == "next";
    if (!known) {
        return Usage(err, "unknown command: " + command);
    }
    if (command != "add" && !rest.empty()) {
        return Usage(err, command + " takes no arguments");
    }
    if (command == "add" && rest.empty()) {
        return Usage(err, "add needs a task (or - to read them from standard input)");
    }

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

    if (dir.empty()) {
        std::error_code ec;
        dir = std::filesystem::current_path(ec);
        if (ec) {
            err << "murvel: no current folder: " << ec.message() << "\n";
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
            return List(session, out);
        }
        if (command == "done") {
            return Done(session, out, err);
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

} // namespace murvel
