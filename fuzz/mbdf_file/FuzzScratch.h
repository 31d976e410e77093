#pragma once
// A scratch folder for the block data file fuzz targets: in memory when the machine has one,
// so the syncs of the safe save do not bound the run. Made once per process.
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

// Every input allocates and frees a few blocks; a smaller quarantine keeps freed memory warm
// so the run is not spent faulting in fresh pages. Use after free is still caught within it.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

inline const std::string& fuzzScratch()
{
    static const std::string folder = [] {
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/tk-mbdf-fuzz-XXXXXX";
        return std::string(::mkdtemp(&pattern[0]) != nullptr ? pattern : "/tmp");
    }();
    return folder;
}
