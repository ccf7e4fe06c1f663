/*
 * Starts a program with posix_spawn and waits for it. Its standard input comes from a given file
 * or /dev/null, and its standard output and error go to files in a work directory. Those files are
 * read back into a ProcessResult only after the child has been reaped. The other helpers give the
 * tests the pelvar binary path, a temporary directory that is deleted with its object, whole-file
 * reading and writing, and a search of this process's memory mappings.
 */
#include "tests/e2e/process_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Passed to posix_spawn so the child runs with this process's environment.
extern char** environ;

namespace pelvar::e2e {

ProcessResult runProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& workDirectory, const std::filesystem::path& input) {
    const auto outPath = workDirectory / "stdout.txt";
    const auto errPath = workDirectory / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file actions run in the child before exec and open descriptors 0, 1 and 2 in that order;
    // O_TRUNC keeps output from an earlier run in the same directory out of this result.
    const std::string inputPath = input.empty() ? std::string("/dev/null") : input.string();
    posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    // argv[0] is the program path; the char pointers point into `words`, which must stay alive
    // until posix_spawn returns, and the array must end with a null pointer.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    ProcessResult result;
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // On a failed start, exitCode stays -1 and only err is set.
    if (spawned != 0) {
        result.err = "cannot start " + program.string();
        return result;
    }
    int status = 0;
    // A wait interrupted by a signal is retried; any other wait error returns with exitCode -1 and
    // empty out and err.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return result;
    }
    // A child ended by a signal keeps exitCode at -1.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

std::filesystem::path pelvarBinary() { return std::filesystem::path(PELVAR_BINARY_DIR) / "pelvar"; }

ScratchDirectory::ScratchDirectory() {
    // mkdtemp fills in the trailing XXXXXX in place, so the pattern must be a writable buffer;
    // path_ takes the filled-in name.
    std::string pattern = (std::filesystem::temp_directory_path() / "pelvar-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ignored);
}

bool mappedInThisProcess(const std::string& fileNamePart) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // The part may match anywhere in the line, not only in the path column; an unreadable maps
        // file gives false.
        if (line.find(fileNamePart) != std::string::npos) return true;
    }
    return false;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened yields an empty string.
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace pelvar::e2e
