// Runs a program with arguments and collects its exit code and output, for the tests
// that drive lunacal-cli and the window from outside.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ProgramResult {
    int ExitCode = -1;
    std::string Out, Err;
};

inline std::string ReadWholeFile(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

// Runs Program with Args (no shell: the arguments reach it as they are).
inline ProgramResult RunProgram(const std::string& Program, const std::vector<std::string>& Args)
{
    char OutName[] = "/tmp/lunacal-test-out-XXXXXX";
    char ErrName[] = "/tmp/lunacal-test-err-XXXXXX";
    const int OutFd = mkstemp(OutName), ErrFd = mkstemp(ErrName);
    ProgramResult Result;
    const pid_t Child = fork();
    if (Child == 0) {
        dup2(OutFd, 1);
        dup2(ErrFd, 2);
        std::vector<char*> Argv;
        Argv.push_back(const_cast<char*>(Program.c_str()));
        for (const std::string& Arg : Args)
            Argv.push_back(const_cast<char*>(Arg.c_str()));
        Argv.push_back(nullptr);
        execv(Program.c_str(), Argv.data());
        _exit(127);
    }
    int Status = 0;
    waitpid(Child, &Status, 0);
    Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
    close(OutFd);
    close(ErrFd);
    Result.Out = ReadWholeFile(OutName);
    Result.Err = ReadWholeFile(ErrName);
    unlink(OutName);
    unlink(ErrName);
    return Result;
}

// How many times What stands in Text, not overlapping.
inline std::size_t Count(const std::string& Text, const std::string& What)
{
    std::size_t n = 0;
    for (std::size_t at = Text.find(What); at != std::string::npos; at = Text.find(What, at + What.size()))
        ++n;
    return n;
}
