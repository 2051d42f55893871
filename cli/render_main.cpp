// lunacal-render: the drawing helper of `lunacal-cli render`, `lunacal-cli moon` and
// `lunacal-cli chart`, which run it with the command's own arguments (moon's after the
// word "moon", chart's after "chart"). It draws the month page with the window's page
// code on Qt's offscreen platform, the Moon's disc with picture/moon_disc, or the chart
// of a night as the day view draws it, encodes it in memory and writes it with
// cli::WriteOutputFile.
// Messages and exit codes are lunacal-cli's: 0 written, 1 the work failed, 2 bad usage.
//
// It depends on nothing of the machine's graphical setup: the platform is always
// "offscreen" whatever QT_QPA_PLATFORM and DISPLAY say, and fontconfig is given a
// configuration of its own that names no font folder and no cache folder, so that the
// only font is the one compiled in (the page is drawn the same everywhere), no system
// font is scanned and no fontconfig cache is ever written, the system's included.
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QResource>

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/page_geometry.h"
#include "app/core/window_core.h"
#include "app/uzeffor_russ.h"
#include "app/vcl/graphics_qt.h"
#include "app/night_chart_picture.h"
#include "app/night_chart_qt.h"
#include "cli/args.h"
#include "cli/chart_command.h"
#include "cli/moon_command.h"
#include "cli/output_file.h"
#include "cli/quote.h"
#include "cli/render_command.h"
#include "picture/moon_disc.h"

namespace {

// The paint box of the window (app/core/page_geometry.h).
using page_geometry::PageWidth;
using page_geometry::PageHeight;

// The phase picture sheet, compiled into the program as the window's.
constexpr QSize SheetSize(page_geometry::SheetWidth, page_geometry::SheetHeight);

void IsolateFromTheDesktop()
{
    // Never a display: no X server, Wayland compositor or D-Bus session is looked for.
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORMTHEME",
                             "QT_QPA_GENERIC_PLUGINS", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"})
        unsetenv(Name);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // An empty fontconfig configuration, made current before Qt first asks fontconfig
    // (whose initialisation then keeps it): no font folder and no cache folder, so no
    // configuration file is read, no system font is scanned and no cache is written;
    // the only font is the one the page code registers from the program's resources.
    FcConfig* Config = FcConfigCreate();
    if (Config == nullptr)
        throw std::bad_alloc();
    const bool Current = FcConfigSetCurrent(Config) == FcTrue;
    FcConfigDestroy(Config);  // the current configuration holds its own reference
    if (!Current)
        throw std::runtime_error("cannot set up the font configuration");
}

// Qt's own notes (a missing XDG_RUNTIME_DIR and the like) are no concern of a
// command-line user; its critical messages reach stderr as one line each. A fatal one
// (no platform plugin could be loaded, as when memory is short) ends the program here
// with one line and exit code 1, instead of Qt's abort: nothing has been written yet.
void QtMessage(QtMsgType Type, const QMessageLogContext& /*Context*/, const QString& Message)
{
    if (Type != QtCriticalMsg && Type != QtFatalMsg)
        return;
    std::string Line = Message.simplified().toStdString();
    for (char& c : Line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    std::fprintf(stderr, "lunacal-cli: %s\n", Line.c_str());
    if (Type == QtFatalMsg)
        _exit(cli::ExitFailure);
}

QImage LoadSheet()
{
    const QString Name = QStringLiteral(":/phases.bmp");
    if (!QResource(Name).isValid())
        throw std::runtime_error("the phase picture sheet is missing from the program");
    QImageReader Reader(Name);
    QImage Sheet = Reader.read();
    if (Sheet.isNull()) {
        // The sheet is compiled in and known good: a decoder that fails on it has
        // most likely found no memory for the picture.
        if (QImage(SheetSize, QImage::Format_RGB32).isNull())
            throw std::bad_alloc();
        throw std::runtime_error("cannot decode the phase picture sheet: " + Reader.errorString().toStdString());
    }
    Sheet = Sheet.convertToFormat(QImage::Format_RGB32);
    if (Sheet.isNull())
        throw std::bad_alloc();
    if (Sheet.size() != SheetSize)
        throw std::runtime_error("the phase picture sheet in the program has the wrong size");
    return Sheet;
}

QImage RenderPage(const cli::CalendarDate& Date, int MarkedDay, bool Southern)
{
    if (vcl::qt::PageFontFamily().isEmpty()) {
        if (QImage(PageWidth, PageHeight, QImage::Format_RGB32).isNull())
            throw std::bad_alloc();
        throw std::runtime_error("cannot load the page's font compiled into the program");
    }
    QImage Sheet = LoadSheet();
    if (Southern)
        window_core::TurnSheetPictures(reinterpret_cast<std::uint32_t*>(Sheet.bits()), Sheet.width(), Sheet.height(),
                                       Sheet.bytesPerLine() / 4);
    QImage Page(PageWidth, PageHeight, QImage::Format_RGB32);
    if (Page.isNull())
        throw std::bad_alloc();
    Page.fill(Qt::white);
    const auto Target = vcl::qt::CanvasOnImage(Page);
    const auto SheetCanvas = vcl::qt::CanvasOnImage(Sheet);
    const rtl::TDateTime Picked = rtl::EncodeDate(Date.Year, Date.Month, Date.Day);
    uzeffor_russ::PaintMonthPage(Picked, PageWidth, PageHeight, *Target, SheetCanvas.get());
    if (MarkedDay > 0)
        uzeffor_russ::PaintTodayMarker(*Target, Picked, PageWidth, PageHeight, MarkedDay);
    return Page;
}

// The page in the named format, in memory: a failing write is then the file's error
// alone, with its reason.
QByteArray Encode(const QImage& Page, const std::string& Format)
{
    if (!QImageWriter::supportedImageFormats().contains(QByteArray::fromStdString(Format)))
        throw cli::UsageError("this installation of Qt has no writer for the image format " +
                              cli::QuoteArgument(Format));
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    if (!Buffer.open(QIODevice::WriteOnly))
        throw std::bad_alloc();
    QImageWriter Writer(&Buffer, QByteArray::fromStdString(Format));
    if (Format == "jpg" || Format == "webp")
        Writer.setQuality(90);
    if (!Writer.write(Page)) {
        if (Writer.error() == QImageWriter::UnknownError && QImage(Page.size(), QImage::Format_RGB32).isNull())
            throw std::bad_alloc();
        throw std::runtime_error("cannot encode the page as " + Format + ": " + Writer.errorString().toStdString());
    }
    return Bytes;
}

// The chart of lunacal-cli chart, drawn as the day view draws it.
QImage RenderChart(const night_chart_picture::TPicture& Picture)
{
    if (vcl::qt::PageFontFamily().isEmpty())
        throw std::runtime_error("cannot load the page's font compiled into the program");
    return night_chart_qt::ChartImage(Picture);
}

// The Moon's disc as moon_disc draws it; in a format without alpha (JPEG, BMP) over
// black, the night sky.
QImage RenderMoon(const cli::TMoonRequest& Request, const std::string& Format)
{
    const moon_disc::TImage Disc =
        moon_disc::Render(moon_disc::AppearanceAt(Request.Instant, Request.Observer), Request.Size);
    QImage Image(Disc.Width, Disc.Height, QImage::Format_ARGB32);
    if (Image.isNull())
        throw std::bad_alloc();
    const bool Alpha = Format == "png" || Format == "webp";
    for (int y = 0; y < Disc.Height; ++y) {
        auto* Row = reinterpret_cast<std::uint32_t*>(Image.scanLine(y));
        for (int x = 0; x < Disc.Width; ++x) {
            const std::uint32_t Pixel = Disc.Pixels[static_cast<std::size_t>(y) * Disc.Width + x];
            Row[x] = Alpha ? Pixel : 0xFF000000u | vcl::BlendOver(0, Pixel);
        }
    }
    return Alpha ? Image : Image.convertToFormat(QImage::Format_RGB32);
}

// Qt on its offscreen platform, the picture Draw makes in Format (the format of Output),
// and the file written whole.
int DrawAndWrite(const std::string& Output, const std::string& Format,
                 const std::function<QImage(const std::string& Format)>& Draw)
{
    IsolateFromTheDesktop();
    qInstallMessageHandler(QtMessage);
    static int Argc = 3;
    static char Name[] = "lunacal-render", Platform[] = "-platform", Offscreen[] = "offscreen";
    static char* Argv[] = {Name, Platform, Offscreen, nullptr};
    const QGuiApplication Application(Argc, Argv);
    const QByteArray Bytes = Encode(Draw(Format), Format);
    cli::WriteOutputFile(Output, std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())));
    return cli::ExitOk;
}

int Run(int argc, char** argv)
{
    const std::vector<std::string> Args(argv + 1, argv + argc);
    if (!Args.empty() && Args[0] == "moon") {
        const cli::TMoonRequest Request =
            cli::ParseMoonArguments(std::vector<std::string>(Args.begin() + 1, Args.end()), false);
        if (Request.Help) {
            std::cout << cli::MoonUsage() << std::flush;
            return cli::ExitOk;
        }
        return DrawAndWrite(Request.Output, cli::ImageFormatOf(Request.Output),
                            [&](const std::string& Format) { return RenderMoon(Request, Format); });
    }
    if (!Args.empty() && Args[0] == "chart") {
        const cli::ChartRequest Request =
            cli::ParseChartArguments(std::vector<std::string>(Args.begin() + 1, Args.end()));
        const std::string Format = cli::ChartFormatOf(*Request.Output);
        const cli::ChartWork Work = cli::MakeChart(Request);
        return DrawAndWrite(*Request.Output, Format, [&](const std::string&) { return RenderChart(Work.Picture); });
    }
    const cli::RenderRequest Request = cli::ParseRenderArguments(Args);
    if (Request.Help) {
        std::cout << cli::RenderUsage() << std::flush;
        return cli::ExitOk;
    }
    return DrawAndWrite(Request.Output, cli::ImageFormatOf(Request.Output), [&](const std::string&) {
        return RenderPage(Request.Date, Request.MarkedDay, Request.Southern);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (...) {
        return cli::ReportException();
    }
}
