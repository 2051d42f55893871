// lunacal-render: the drawing helper of `lunacal-cli render`, which runs it with the
// command's own arguments. It draws the month page with the window's page code on Qt's
// offscreen platform, encodes it in memory and writes it with cli::WriteOutputFile.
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
#include <iostream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/page_geometry.h"
#include "app/uzeffor_russ.h"
#include "app/vcl/graphics_qt.h"
#include "app/night_chart_picture.h"
#include "app/night_chart_qt.h"
#include "cli/args.h"
#include "cli/chart_command.h"
#include "cli/output_file.h"
#include "cli/quote.h"
#include "cli/render_command.h"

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

QImage RenderPage(const cli::CalendarDate& Date, int MarkedDay)
{
    if (vcl::qt::PageFontFamily().isEmpty()) {
        if (QImage(PageWidth, PageHeight, QImage::Format_RGB32).isNull())
            throw std::bad_alloc();
        throw std::runtime_error("cannot load the page's font compiled into the program");
    }
    QImage Sheet = LoadSheet();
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
        if (Writer.error() == QImageWriter::UnknownError && QImage(PageWidth, PageHeight, QImage::Format_RGB32).isNull())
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

// Qt's offscreen platform, away from the desktop (IsolateFromTheDesktop), for one
// drawing; made once the arguments are known to be good.
std::unique_ptr<QGuiApplication> OffscreenApplication()
{
    IsolateFromTheDesktop();
    qInstallMessageHandler(QtMessage);
    static int Argc = 3;
    static char Name[] = "lunacal-render", Platform[] = "-platform", Offscreen[] = "offscreen";
    static char* Argv[] = {Name, Platform, Offscreen, nullptr};
    return std::make_unique<QGuiApplication>(Argc, Argv);
}

int Run(int argc, char** argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "chart") {
        const std::vector<std::string> Args(argv + 2, argv + argc);
        const cli::ChartRequest Request = cli::ParseChartArguments(Args);
        const std::string Format = cli::ChartFormatOf(*Request.Output);
        const cli::ChartWork Work = cli::MakeChart(Request);
        const auto Application = OffscreenApplication();
        const QByteArray Bytes = Encode(RenderChart(Work.Picture), Format);
        cli::WriteOutputFile(*Request.Output,
                             std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())));
        return cli::ExitOk;
    }
    const std::vector<std::string> Args(argv + 1, argv + argc);
    const cli::RenderRequest Request = cli::ParseRenderArguments(Args);
    if (Request.Help) {
        std::cout << cli::RenderUsage() << std::flush;
        return cli::ExitOk;
    }
    const std::string Format = cli::ImageFormatOf(Request.Output);
    const auto Application = OffscreenApplication();
    const QByteArray Bytes = Encode(RenderPage(Request.Date, Request.MarkedDay), Format);
    cli::WriteOutputFile(Request.Output, std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())));
    return cli::ExitOk;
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
