#include "cli/render_command.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "app/uzeffor_russ.h"
#include "app/vcl/graphics_qt.h"
#include "cli/args.h"

namespace cli {

namespace {

// The paint box of the window: 865 x 622 less the 41-pixel panel below it.
constexpr int PageWidth = 865, PageHeight = 581;

// The phase picture sheet, compiled into the program as the window's.
constexpr QSize SheetSize(602, 315);

struct RenderRequest {
    CalendarDate Date;
    std::string Output;
};

RenderRequest ParseRenderArguments(std::span<const std::string> Args)
{
    std::optional<CalendarDate> Date;
    std::optional<std::string> Output;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& Arg = Args[i];
        if (Arg == "-o" || Arg == "--output") {
            if (Output)
                throw UsageError("option " + Arg + " given twice");
            if (i + 1 == Args.size())
                throw UsageError("missing argument: FILE.png after " + Arg);
            Output = Args[++i];
            if (Output->empty())
                throw UsageError("empty file name after " + Arg);
        } else if (Arg.size() > 1 && Arg.front() == '-') {
            throw UsageError("unknown option '" + Arg + "'");
        } else if (!Date) {
            Date = ParseMonthOrDate(Arg, "month");
        } else {
            throw UsageError("unexpected argument '" + Arg + "'");
        }
    }
    if (!Date)
        throw UsageError("missing argument: YYYY-MM[-DD]");
    if (!Output)
        throw UsageError("missing option: -o FILE.png");
    return {*Date, *Output};
}

QImage RenderPage(const CalendarDate& Date)
{
    QImage Sheet = QImage(QStringLiteral(":/phases.bmp")).convertToFormat(QImage::Format_RGB32);
    if (Sheet.size() != SheetSize)
        throw std::runtime_error("the phase picture sheet is missing from the program");
    QImage Page(PageWidth, PageHeight, QImage::Format_RGB32);
    if (Page.isNull())
        throw std::runtime_error("out of memory for the page");
    Page.fill(Qt::white);
    const auto Target = vcl::qt::CanvasOnImage(Page);
    const auto SheetCanvas = vcl::qt::CanvasOnImage(Sheet);
    uzeffor_russ::PaintMonthPage(rtl::EncodeDate(Date.Year, Date.Month, Date.Day), PageWidth, PageHeight,
                                 *Target, SheetCanvas.get());
    return Page;
}

// Qt's own notes (a missing XDG_RUNTIME_DIR and the like) are no concern of a
// command-line user; its critical and fatal messages still reach stderr.
void QtMessage(QtMsgType Type, const QMessageLogContext& /*Context*/, const QString& Message)
{
    if (Type == QtCriticalMsg || Type == QtFatalMsg)
        std::fprintf(stderr, "lunacal-cli: %s\n", qPrintable(Message));
}

[[noreturn]] void CannotWrite(const std::string& Path, const QString& Reason)
{
    throw std::runtime_error("cannot write '" + Path + "': " + Reason.toStdString());
}

// Writes Page as PNG to Path through a temporary file beside it, renamed over Path
// only when the whole image is written: an existing file is never left half-written.
// The image is encoded in memory first, so that a failing write is the file's error
// alone, reported with its reason (disk full, file too large).
void WritePng(const QImage& Page, const std::string& Path)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    if (!Buffer.open(QIODevice::WriteOnly) || !Page.save(&Buffer, "PNG"))
        throw std::runtime_error("cannot encode the page as PNG");
    const QString Name = QFile::decodeName(Path.c_str());
    if (QFileInfo(Name).isDir())
        CannotWrite(Path, QStringLiteral("it is a folder"));
    QSaveFile File(Name);
    // Unbuffered: a failing write is reported by the write, with the system's reason.
    if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        CannotWrite(Path, File.errorString());
    errno = 0;
    const qint64 Written = File.write(Bytes);
    const int WriteErrno = errno;
    if (Written != Bytes.size()) {
        // Qt does not keep the system's reason for a short write (it says "Unknown
        // error"); errno still has it.
        const QString Reason = WriteErrno != 0 ? QString::fromLocal8Bit(std::strerror(WriteErrno)) : File.errorString();
        File.cancelWriting();
        CannotWrite(Path, Reason);
    }
    if (!File.commit())
        CannotWrite(Path, File.errorString());
}

}  // namespace

int RunRender(std::span<const std::string> Args)
{
    const RenderRequest Request = ParseRenderArguments(Args);
    // Drawing text needs a Gui application; the offscreen platform needs no display.
    qInstallMessageHandler(QtMessage);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int Argc = 1;
    static char Name[] = "lunacal-cli";
    static char* Argv[] = {Name, nullptr};
    const QGuiApplication Application(Argc, Argv);
    WritePng(RenderPage(Request.Date), Request.Output);
    return ExitOk;
}

}  // namespace cli
