#include "PeerProcess.h"

#include <string>

#include <windows.h>

namespace murvel::test {

namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t FromHandle(HANDLE handle) {
    return reinterpret_cast<std::intptr_t>(handle);
}

} // namespace

PeerProcess::PeerProcess(const std::filesystem::path& program) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE inputRead = nullptr;
    HANDLE inputWrite = nullptr;
    HANDLE outputRead = nullptr;
    HANDLE outputWrite = nullptr;
    if (!CreatePipe(&inputRead, &inputWrite, &inherited, 0)) {
        return;
    }
    if (!CreatePipe(&outputRead, &outputWrite, &inherited, 0)) {
        CloseHandle(inputRead);
        CloseHandle(inputWrite);
        return;
    }
    // Only the peer's ends are inherited, or its input would never see its end.
    SetHandleInformation(inputWrite, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(outputRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inputRead;
    startup.hStdOutput = outputWrite;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command = L"\"" + program.wstring() + L"\"";
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    CloseHandle(inputRead);
    CloseHandle(outputWrite);
    if (!started) {
        CloseHandle(inputWrite);
        CloseHandle(outputRead);
        return;
    }
    CloseHandle(process.hThread);
    Process_ = FromHandle(process.hProcess);
    Input_ = FromHandle(inputWrite);
    Output_ = FromHandle(outputRead);
}

PeerProcess::~PeerProcess() {
    Close();
}

std::filesystem::path PeerProcess::BesideThisProgram(std::string_view name) {
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (n < self.size()) {
            self.resize(n);
            break;
        }
        self.resize(self.size() * 2);
    }
    return std::filesystem::path(self).parent_path() / (std::string(name) + ".exe");
}

void PeerProcess::Send(std::string_view line) {
    if (Input_ == -1) {
        return;
    }
    const std::string bytes = std::string(line) + "\n";
    DWORD written = 0;
    WriteFile(AsHandle(Input_), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string PeerProcess::Read() {
    std::string line;
    char c = 0;
    DWORD n = 0;
    while (Output_ != -1 && ReadFile(AsHandle(Output_), &c, 1, &n, nullptr) && n == 1 &&
           c != '\n') {
        line += c;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

void PeerProcess::Kill() {
    if (Process_ != -1) {
        TerminateProcess(AsHandle(Process_), 9);
    }
    Close();
}

void PeerProcess::Close() {
    if (Input_ != -1) {
        CloseHandle(AsHandle(Input_));
        Input_ = -1;
    }
    if (Process_ != -1) {
        WaitForSingleObject(AsHandle(Process_), INFINITE);
        CloseHandle(AsHandle(Process_));
        Process_ = -1;
    }
    if (Output_ != -1) {
        CloseHandle(AsHandle(Output_));
        Output_ = -1;
    }
}

} // namespace murvel::test
