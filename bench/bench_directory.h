#pragma once
// Where the benchmarks put their files: under /dev/shm when it exists (else
// the current folder), so the disk's own flushing does not swamp what is
// measured; set PELVAR_BENCH_DIR to measure another file system (a real
// disk, to see what flushing each archive costs).

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string benchDirectoryPrefix() {
    if (const char* dir = std::getenv("PELVAR_BENCH_DIR"); dir && *dir) return std::string(dir) + "/pelvar-bench";
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm/pelvar-bench";
    return "pelvar-bench";
}
