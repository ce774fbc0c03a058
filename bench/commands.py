#!/usr/bin/env python3
"""The command line as whole processes: murvel add, list, done and next against Taskwarrior's
task and todo.txt's todo.sh doing the same on a queue of the same size, in one run, so that the
machine's noise cancels.

Every run is one process started by a small launcher (bench/RunOnce.cpp: posix_spawn, output
to /dev/null, reaped with wait4): the time is from just before the spawn until the exit is
reaped, the peak RSS is the kernel's ru_maxrss of the process and of every process it waited
for (todo.sh is a shell script that starts a few). The launcher's own 1.2 MiB is the floor of
that figure: the kernel counts the memory of the process that execs into the command. Each tool works on its own temporary folder holding the same tasks; before a
command that changes them the folder is put back as it was (not timed), so every run starts from
the same queue. The commands alternate round by round.

Usage: commands.py --murvel PATH --launcher PATH_TO_murvel_run_once [--tasks 60] [--rounds 31] [--task PATH] [--todo PATH]
Needs Debian's taskwarrior and todotxt-cli for the comparison (each is skipped when missing).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


LAUNCHER = None


def spawn(argv, env, cwd):
    """Runs argv once through the launcher; returns (milliseconds, peak RSS in KiB, status)."""
    done = subprocess.run([LAUNCHER, cwd] + argv, env=env, stdout=subprocess.PIPE, check=True)
    ns, kib, status = done.stdout.split()
    return int(ns) / 1e6, int(kib), int(status)


def texts(count):
    return ["task %d: look through the notes of the meeting and answer the open questions" % i
            for i in range(count)]


class Tool:
    """One program's folder and commands; reset() puts the folder back as it was."""

    def __init__(self, name, root):
        self.name = name
        self.folder = os.path.join(root, name)
        self.seed = os.path.join(root, name + "-seed")
        self.env = dict(os.environ)

    def reset(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        shutil.copytree(self.seed, self.folder)


class Murvel(Tool):
    def __init__(self, root, exe, tasks):
        super().__init__("murvel", root)
        os.makedirs(self.seed)
        with open(os.path.join(self.seed, "data.txt"), "wb") as f:
            f.write(b"".join(t.encode() + b"\r\n" for t in texts(tasks)))
        self.exe = exe
        self.reset()

    def command(self, what):
        base = [self.exe, "--dir", self.folder]
        return {"add": base + ["add", "one more task"], "list": base + ["list"],
                "done": base + ["done"], "next": base + ["next"]}.get(what)


class Taskwarrior(Tool):
    def __init__(self, root, exe, tasks):
        super().__init__("task", root)
        self.exe = exe
        os.makedirs(self.seed)
        rc = os.path.join(root, "taskrc")
        with open(rc, "w") as f:
            # No questions, no colour, no hooks, no notice of news: the bare command.
            f.write("data.location=%s\nconfirmation=off\nverbose=nothing\ncolor=off\n"
                    "hooks=off\nnews.version=9.9.9\n" % self.folder)
        self.env["TASKRC"] = rc
        os.makedirs(self.folder)
        for text in texts(tasks):
            if spawn([exe, "add", text], self.env, root)[2] != 0:
                sys.exit("task add failed while filling the queue")
        shutil.rmtree(self.seed)
        shutil.copytree(self.folder, self.seed)

    def command(self, what):
        return {"add": [self.exe, "add", "one more task"], "list": [self.exe, "list"],
                "done": [self.exe, "1", "done"], "next": [self.exe, "next"]}.get(what)


class TodoTxt(Tool):
    def __init__(self, root, exe, tasks):
        super().__init__("todo.sh", root)
        self.exe = exe
        os.makedirs(self.seed)
        with open(os.path.join(self.seed, "todo.txt"), "w") as f:
            f.write("".join(t + "\n" for t in texts(tasks)))
        self.config = os.path.join(root, "todo.cfg")
        with open(self.config, "w") as f:
            f.write('export TODO_DIR="%s"\nexport TODO_FILE="$TODO_DIR/todo.txt"\n'
                    'export DONE_FILE="$TODO_DIR/done.txt"\n'
                    'export REPORT_FILE="$TODO_DIR/report.txt"\n' % self.folder)
        self.reset()

    def command(self, what):
        base = [self.exe, "-d", self.config, "-p", "-f"]
        # todo.sh has no command that moves on to the next task.
        return {"add": base + ["add", "one more task"], "list": base + ["ls"],
                "done": base + ["do", "1"]}.get(what)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--murvel", required=True)
    parser.add_argument("--launcher", required=True, help="murvel_run_once from the build")
    parser.add_argument("--task", default=shutil.which("task"))
    parser.add_argument("--todo", default=shutil.which("todo-txt") or shutil.which("todo.sh"))
    parser.add_argument("--tasks", type=int, default=60)
    parser.add_argument("--rounds", type=int, default=31)
    parser.add_argument("--warmup", type=int, default=3)
    args = parser.parse_args()
    global LAUNCHER
    LAUNCHER = os.path.abspath(args.launcher)

    root = tempfile.mkdtemp(prefix="murvel-commands-", dir=os.environ.get("MURVEL_BENCH_DIR"))
    try:
        tools = [Murvel(root, os.path.abspath(args.murvel), args.tasks)]
        if args.task:
            tools.append(Taskwarrior(root, args.task, args.tasks))
        else:
            print("taskwarrior not found: skipped", file=sys.stderr)
        if args.todo:
            tools.append(TodoTxt(root, args.todo, args.tasks))
        else:
            print("todo.sh not found: skipped", file=sys.stderr)
        commands = ["add", "list", "done", "next"]
        figures = {}
        for round_ in range(args.warmup + args.rounds):
            for what in commands:
                for tool in tools:
                    argv = tool.command(what)
                    if argv is None:
                        continue
                    if what != "list":
                        tool.reset()
                    ms, rss, status = spawn(argv, tool.env, root)
                    if status != 0:
                        sys.exit("%s failed with status %d" % (" ".join(argv), status))
                    if round_ >= args.warmup:
                        figures.setdefault((tool.name, what), []).append((ms, rss))
        print("%d tasks, %d rounds after %d warm-up rounds; whole processes" %
              (args.tasks, args.rounds, args.warmup))
        print("| Command | %s |" % " | ".join(
            "%s median ms | %s peak RSS MiB" % (t.name, t.name) for t in tools))
        print("|---|%s" % ("---|---|" * len(tools)))
        for what in commands:
            cells = []
            for tool in tools:
                runs = figures.get((tool.name, what))
                if not runs:
                    cells += ["-", "-"]
                    continue
                cells.append("%.2f" % statistics.median(r[0] for r in runs))
                cells.append("%.2f" % (max(r[1] for r in runs) / 1024.0))
            print("| %s | %s |" % (what, " | ".join(cells)))
        murvel_add = statistics.median(r[0] for r in figures[("murvel", "add")])
        if ("task", "add") in figures:
            task_add = statistics.median(r[0] for r in figures[("task", "add")])
            print("murvel add against task add: %.2f x the time" % (murvel_add / task_add))
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
