#include "cli/progress.h"

#include <unistd.h>

#include <cstdio>

namespace cli {

TProgress::TProgress() : FActive(isatty(STDERR_FILENO) == 1), FStart(std::chrono::steady_clock::now()) {}

TProgress::~TProgress()
{
    Hide();
}

void TProgress::Draw(const std::string& Text)
{
    // Over the previous line: the text, blanks over what is left of it, back.
    std::string Line(1, '\r');
    Line += Text;
    if (Text.size() < FShown) {
        Line.append(FShown - Text.size(), ' ');
        Line += '\r';
        Line += Text;
    }
    (void)!write(STDERR_FILENO, Line.data(), Line.size());
    FShown = Text.size();
}

void TProgress::Update(double Fraction, int Year)
{
    if (!FActive)
        return;
    const auto Now = std::chrono::steady_clock::now();
    const bool Due = FEverShown ? Now - FDrawn >= std::chrono::seconds(1) : Now - FStart >= std::chrono::seconds(1);
    if (Due) {
        char Text[80];
        std::snprintf(Text, sizeof Text, "lunacal-cli: %d %%, the year %04d", static_cast<int>(Fraction * 100), Year);
        FText = Text;
        FDrawn = Now;
        FEverShown = true;
    }
    if (FEverShown && (Due || FShown == 0))
        Draw(FText);
}

void TProgress::Hide()
{
    if (!FActive || FShown == 0)
        return;
    std::string Blank(1, '\r');
    Blank.append(FShown, ' ');
    Blank += '\r';
    (void)!write(STDERR_FILENO, Blank.data(), Blank.size());
    FShown = 0;
}

}  // namespace cli
