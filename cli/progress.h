// The progress of long work as one line on a terminal's standard error.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace cli {

// A line "lunacal-cli: 37 %, the year 3702" that Update redraws in place, at most once
// a second and the first time a second after the start, so that short work shows
// nothing. Nothing at all when standard error is not a terminal. The line is erased
// when the object goes (before an error's message, too) and by Hide, for output to the
// same terminal; the next Update draws it again.
class TProgress {
public:
    TProgress();
    ~TProgress();
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;

    // Fraction 0..1 of the work done, and the year it has reached.
    void Update(double Fraction, int Year);
    void Hide();

private:
    void Draw(const std::string& Text);

    bool FActive;
    std::chrono::steady_clock::time_point FStart, FDrawn;
    std::string FText;         // what the line shows, or would show
    std::size_t FShown = 0;    // the length on the terminal now, 0 when none
    bool FEverShown = false;
};

}  // namespace cli
