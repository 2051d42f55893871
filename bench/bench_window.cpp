// Benchmarks of the window on Qt's offscreen platform: what a change of the date costs
// until the new page is on the screen, the page's drawing alone, its parts (the ages
// of a month, the page without pictures), and the panel's texts that follow a page.
// Each date change goes to another month, so that every iteration draws a whole page.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateEdit>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "app/day_details.h"
#include "app/day_view_qt.h"
#include "app/night_chart_qt.h"
#include "app/uzeffor_russ.h"
#include "app/uzeffor_russ_form.h"
#include "app/vcl/controls_qt.h"
#include "app/vcl/graphics_qt.h"
#include "astro/phases.h"
#include "civil/iana_zone.h"
#include "summary_reporter.h"

namespace {

TForm1& Form()
{
    static TForm1* Instance = [] {
        auto* Form = new TForm1;
        Form->show();
        QApplication::processEvents();
        return Form;
    }();
    return *Instance;
}

// The picker moved to the next month and the paint box repainted, as the event loop
// does for the change: the page drawn at the screen's pixel ratio, the marker of
// today over it.
void BM_DateChangeToScreen(benchmark::State& State)
{
    TForm1& F = Form();
    QDate Date(2026, 1, 15);
    for (auto _ : State) {
        Date = Date.addMonths(1);
        F.mc1->setDate(Date);
        F.Paintbox1->repaint();
    }
}
BENCHMARK(BM_DateChangeToScreen)->Unit(benchmark::kMillisecond);

// The month page alone, pictures included, as lunacal-cli render draws it.
void BM_PaintMonthPage(benchmark::State& State)
{
    QImage Sheet = QImage(QStringLiteral(":/phases.bmp")).convertToFormat(QImage::Format_RGB32);
    const auto SheetCanvas = vcl::qt::CanvasOnImage(Sheet);
    QImage Page(865, 581, QImage::Format_RGB32);
    const auto Target = vcl::qt::CanvasOnImage(Page);
    std::uint16_t Month = 0;
    for (auto _ : State) {
        Month = static_cast<std::uint16_t>(Month % 12 + 1);
        uzeffor_russ::PaintMonthPage(rtl::EncodeDate(2026, Month, 1), 865, 581, *Target, SheetCanvas.get());
    }
}
BENCHMARK(BM_PaintMonthPage)->Unit(benchmark::kMillisecond);

// The page without its pictures: the drawing without the month's ages.
void BM_PaintMonthPageWithoutPictures(benchmark::State& State)
{
    QImage Page(865, 581, QImage::Format_RGB32);
    const auto Target = vcl::qt::CanvasOnImage(Page);
    std::uint16_t Month = 0;
    for (auto _ : State) {
        Month = static_cast<std::uint16_t>(Month % 12 + 1);
        uzeffor_russ::PaintMonthPage(rtl::EncodeDate(2026, Month, 1), 865, 581, *Target, nullptr);
    }
}
BENCHMARK(BM_PaintMonthPageWithoutPictures)->Unit(benchmark::kMillisecond);

void BM_MonthPictures(benchmark::State& State)
{
    std::uint16_t Month = 0;
    for (auto _ : State) {
        Month = static_cast<std::uint16_t>(Month % 12 + 1);
        benchmark::DoNotOptimize(phases::MonthPictures(2026, Month));
    }
}
BENCHMARK(BM_MonthPictures)->Unit(benchmark::kMillisecond);

// The panel's lines and the page's description, once a burst of changes has settled,
// for Moscow in its zone: as the window finds them (the month's principal phases and
// eclipses only, day_details::TFind::PanelFirst), and for comparison from the month's
// complete details with the apsides and the Moon's rises and sets, as it found them
// before (the tooltips now find the rest when they first ask).
void MonthTexts(benchmark::State& State, day_details::TFind Find)
{
    const auto Zone = civil::TIanaZone::Named("Europe/Moscow");
    const day_details::TSkyPlace Moscow{"Москва", 55.75583L, 37.61730L, 0.0L};
    std::uint16_t Month = 0;
    for (auto _ : State) {
        Month = static_cast<std::uint16_t>(Month % 12 + 1);
        const day_details::TMonthDetails Details(2026, Month, *Zone, Moscow, Find);
        benchmark::DoNotOptimize(Details.PhaseLines());
        benchmark::DoNotOptimize(Details.PhaseSummary());
    }
}
void BM_MonthTexts(benchmark::State& State)
{
    MonthTexts(State, day_details::TFind::PanelFirst);
}
BENCHMARK(BM_MonthTexts)->Unit(benchmark::kMillisecond);
void BM_MonthTextsFromCompleteDetails(benchmark::State& State)
{
    MonthTexts(State, day_details::TFind::All);
}
BENCHMARK(BM_MonthTextsFromCompleteDetails)->Unit(benchmark::kMillisecond);

// The day view's first frame: a day of the shown month chosen (its details are the
// page's), its view made by the presenter (the night's chart found and described),
// the dialog built and shown and its first frame drawn, then closed; against the month
// page's first frame after a date change (BM_DateChangeToScreen).
void BM_DayViewToScreen(benchmark::State& State)
{
    TForm1& F = Form();
    F.mc1->setDate(QDate(2026, 12, 1));
    F.Paintbox1->repaint();
    int Day = 0;
    for (auto _ : State) {
        Day = Day % 28 + 1;
        F.mc1->setDate(QDate(2026, 12, Day));
        TDayViewDialog Dialog(F.Presenter().DayView(), &F);
        Dialog.show();
        Dialog.repaint();
        Dialog.close();
    }
}
BENCHMARK(BM_DayViewToScreen)->Unit(benchmark::kMillisecond);

// Its parts: the night's chart alone (the samples, the bands, the marks), and its
// picture painted.
void BM_NightChart(benchmark::State& State)
{
    const auto Zone = civil::TIanaZone::Named("Europe/Moscow");
    int Day = 0;
    for (auto _ : State) {
        Day = Day % 28 + 1;
        benchmark::DoNotOptimize(
            night_chart::NightChart({2026, 12, static_cast<std::uint16_t>(Day)}, *Zone, {55.7558L, 37.6173L, 150}));
    }
}
BENCHMARK(BM_NightChart)->Unit(benchmark::kMillisecond);

void BM_PaintNightChart(benchmark::State& State)
{
    const auto Zone = civil::TIanaZone::Named("Europe/Moscow");
    const night_chart_picture::TPicture Picture = night_chart_picture::ChartPicture(
        night_chart::NightChart({2026, 12, 10}, *Zone, {55.7558L, 37.6173L, 150}), *Zone);
    for (auto _ : State)
        benchmark::DoNotOptimize(night_chart_qt::ChartImage(Picture));
}
BENCHMARK(BM_PaintNightChart)->Unit(benchmark::kMillisecond);

// One day's tooltip.
void BM_DayToolTip(benchmark::State& State)
{
    const auto Zone = civil::TIanaZone::Named("Europe/Moscow");
    const day_details::TMonthDetails Details(2026, 12, *Zone);
    int Day = 0;
    for (auto _ : State) {
        Day = Day % 31 + 1;
        benchmark::DoNotOptimize(Details.DayText(Day));
    }
}
BENCHMARK(BM_DayToolTip)->Unit(benchmark::kMicrosecond);

bool PrintSummary(const std::map<std::string, double>& Fastest)
{
    return bench::PrintRatio(Fastest, "BM_DayViewToScreen", "BM_DateChangeToScreen",
                             "the day view's first frame / the month page's", 1.2);
}

}  // namespace

int main(int argc, char** argv)
{
    // No display needed: Qt's offscreen platform unless one is asked for.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication Application(argc, argv);
    return bench::RunWithSummary(argc, argv, PrintSummary);
}
