// check_report: what a check program run under Wine by window_test.sh prints: "ok: ..."
// or "FAIL: ..." for each check, and a last line of the counts.
#pragma once

#include <cstdio>
#include <string>

namespace check_report {

inline int Passed = 0, Failed = 0;

inline void Check(bool Ok, const std::string& What)
{
    std::printf("%s: %s\n", Ok ? "ok" : "FAIL", What.c_str());
    ++(Ok ? Passed : Failed);
}

// "NAME: N passed, M failed"; the exit code, 1 where a check failed.
inline int Finish(const char* Name)
{
    std::printf("%s: %d passed, %d failed\n", Name, Passed, Failed);
    return Failed == 0 ? 0 : 1;
}

}  // namespace check_report
