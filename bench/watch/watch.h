#pragma once

// What the watchers share: the clock their times are told in, and the one line they end with.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

// CLOCK_MONOTONIC seconds, which the bench reads too.
inline double Now()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Ends the watcher with one line, named as it was started.
[[noreturn]] inline void Fail(const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
    std::exit(1);
}
