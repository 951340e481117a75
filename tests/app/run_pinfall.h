#pragma once
// Runs the built pinfall with a clean environment (no display, dummy sound, HOME in a scratch
// folder) and collects its exit status and both output streams.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace pinfall_run {

struct Result {
    int exitCode = -1;
    std::string out, err;
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline size_t Lines(const std::string& s) {
    return size_t(std::count(s.begin(), s.end(), '\n'));
}

// `scratch` holds HOME, the caches and the captured streams; `env` adds or replaces variables,
// and an empty value removes one. With terminateAfterMs ≥ 0 the program is sent SIGTERM then.
// A run that takes over a minute is killed and reported as a failure.
inline Result Run(const std::filesystem::path& scratch, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env = {}, int terminateAfterMs = -1) {
    std::filesystem::create_directories(scratch / "home");
    std::map<std::string, std::string> vars = {{"HOME", (scratch / "home").string()},
                                               {"PATH", "/usr/bin:/bin"},
                                               {"SDL_AUDIODRIVER", "dummy"},
                                               {"XDG_CACHE_HOME", (scratch / "cache").string()}};
    for (const auto& [k, v] : env) {
        if (v.empty())
            vars.erase(k);
        else
            vars[k] = v;
    }
    std::vector<std::string> envText, argText = args;
    for (const auto& [k, v] : vars) envText.push_back(k + "=" + v);
    std::vector<char*> envp, argv;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string bin = PINFALL_BIN;
    argv.push_back(bin.data());
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);

    const std::filesystem::path outFile = scratch / "stdout", errFile = scratch / "stderr";
    pid_t pid = fork();
    if (pid == 0) {
        int o = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + std::chrono::seconds(60);
    bool terminated = false;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        const auto now = std::chrono::steady_clock::now();
        if (!terminated && terminateAfterMs >= 0 &&
            now > started + std::chrono::milliseconds(terminateAfterMs)) {
            kill(pid, SIGTERM);
            terminated = true;
        }
        if (now > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "pinfall did not finish within 60 s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Result r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadAll(outFile);
    r.err = ReadAll(errFile);
    return r;
}

}  // namespace pinfall_run
