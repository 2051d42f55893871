// Month pages drawn offscreen for the tests that read their pixels.
#pragma once

#include <QCoreApplication>
#include <QImage>

#include <memory>

#include "page_sizes.h"
#include "app/uzeffor_russ.h"
#include "app/vcl/graphics_qt.h"
#include "rtl/sysutils.h"

// The Qt application the tests draw in (QGuiApplication for pages, QApplication for
// the window), made on first use and kept to the end of the test program. The tests
// run with QT_QPA_PLATFORM=offscreen.
template <class Application>
void EnsureApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    static int Argc = 1;
    static char Name[] = "lunacal-test";
    static char* Argv[] = {Name, nullptr};
    static Application* Instance = new Application(Argc, Argv);
    (void)Instance;
}

// The page of Picked for a paint box of Width x Height, on a target first filled with
// magenta, a colour the page never uses: whatever the page leaves undrawn shows.
// With a Sheet the page carries its phase pictures.
inline QImage RenderPage(rtl::TDateTime Picked, int Width = page_sizes::PageWidth, int Height = page_sizes::PageHeight, QImage* Sheet = nullptr)
{
    QImage Page(Width, Height, QImage::Format_RGB32);
    Page.fill(QColor(255, 0, 255));
    const auto Target = vcl::qt::CanvasOnImage(Page);
    std::unique_ptr<vcl::TCanvas> SheetCanvas;
    if (Sheet != nullptr)
        SheetCanvas = vcl::qt::CanvasOnImage(*Sheet);
    uzeffor_russ::PaintMonthPage(Picked, Width, Height, *Target, SheetCanvas.get());
    return Page;
}
