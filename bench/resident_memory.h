#pragma once
// The process's resident memory, for the benchmarks that watch it: the peak
// so far (getrusage) and the present size (/proc/self/status), in megabytes.

#include <sys/resource.h>

#include <fstream>
#include <string>

inline double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

inline double currentResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}
