// kelvo-sim started as a user starts it, with exactly these arguments and
// no shell between, its output kept.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/file_bytes.h"
#include "tests/temporary_folder.h"
#include "build_paths.h"

extern char** environ;

namespace testing_support {

struct SimOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Standard output and error go through files in the folder.
inline SimOutcome startSim(const TemporaryFolder& folder, const std::vector<std::string>& args) {
    std::string outPath = folder / "stdout";
    std::string errPath = folder / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> words = {simPath};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    SimOutcome outcome;
    pid_t pid = 0;
    int wait = 0;
    if (posix_spawn(&pid, simPath, &actions, nullptr, argv.data(), environ) == 0 &&
        waitpid(pid, &wait, 0) == pid) {
        outcome.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
    }
    posix_spawn_file_actions_destroy(&actions);
    outcome.out = fileBytes(outPath);
    outcome.err = fileBytes(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return outcome;
}

}  // namespace testing_support
