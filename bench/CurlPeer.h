#pragma once
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

// The peer the network benchmarks compare with: the curl command, run in the
// same process's time line, and the clock they both are timed on.

// Seconds since start.
inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Fetches url with `curl -s` into file (/dev/null to drop the body). When
// transfer is given it receives curl's own time for the transfer (its
// time_total, without the process start).
inline bool CurlFetch(const std::string& url, const std::string& file = "/dev/null", double* transfer = nullptr) {
    FILE* out = popen(("curl -s -o '" + file + "' -w '%{time_total}' '" + url + "'").c_str(), "r");
    if (!out) return false;
    char text[64] = {0};
    size_t n = fread(text, 1, sizeof text - 1, out);
    text[n] = 0;
    if (transfer) *transfer = std::atof(text);
    return pclose(out) == 0 && n > 0;
}
