// lunacal-cli render as a user runs it: the page it writes, and the files it leaves
// alone when it cannot write or is called wrongly.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/window_core.h"
#include "page_sizes.h"
#include "page_render.h"
#include "run_program.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

ProgramResult Cli(const std::vector<std::string>& Args)
{
    return RunProgram(LUNACAL_CLI, Args);
}

// lunacal-cli with Args under a shell's limits (Limits: e.g. "ulimit -f 8"), run by
// exec so that the limits are the program's.
ProgramResult CliLimited(const std::string& Limits, const std::vector<std::string>& Args)
{
    std::vector<std::string> ShellArgs = {"-c", Limits + " && exec \"$0\" \"$@\"", LUNACAL_CLI};
    ShellArgs.insert(ShellArgs.end(), Args.begin(), Args.end());
    return RunProgram("/bin/sh", ShellArgs);
}

// The pixels of an encoded image, as the page's format.
QImage Decode(const std::string& Bytes)
{
    QImage Image;
    Image.loadFromData(reinterpret_cast<const uchar*>(Bytes.data()), static_cast<int>(Bytes.size()));
    return Image.convertToFormat(QImage::Format_RGB32);
}

bool StartsWith(const std::string& Bytes, std::string_view Signature)
{
    return Bytes.compare(0, Signature.size(), Signature) == 0;
}

const std::string_view PngSignature("\x89PNG\r\n\x1a\n", 8);

std::size_t Lines(const std::string& Text)
{
    return static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '\n'));
}

class Render : public ::testing::Test {
protected:
    std::vector<std::string> Entries() const { return Temp.Entries(); }

    static void Write(const fs::path& Path, const std::string& Text)
    {
        std::ofstream(Path, std::ios::binary) << Text;
    }

    TTempFolder Temp{"lunacal-render"};
    const fs::path& Folder = Temp.Path;
};

}  // namespace

TEST_F(Render, WritesThePageTheWindowShows)
{
    EnsureApplication<QGuiApplication>();
    QImage Sheet = QImage(QStringLiteral(LUNACAL_RESOURCES "/phases.bmp")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(Sheet.isNull());
    struct RenderCase { std::vector<std::string> Args; const char* File; rtl::TDateTime Picked; };
    const std::string Out = (Folder / "page.png").string();
    const RenderCase Cases[] = {
        {{"render", "2024-09", "-o", Out}, "page.png", rtl::EncodeDate(2024, 9, 1)},
        {{"render", "-o", Out, "2017-11-19"}, "page.png", rtl::EncodeDate(2017, 11, 19)},
        {{"render", "--output", Out, "0001-01"}, "page.png", rtl::EncodeDate(1, 1, 1)},
        {{"render", "9999-12-31", "--output", Out}, "page.png", rtl::EncodeDate(9999, 12, 31)},
    };
    for (const RenderCase& c : Cases) {
        SCOPED_TRACE(c.Args[1] + " " + c.Args[2]);
        const ProgramResult Result = Cli(c.Args);
        ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(Result.Err, "");
        const std::string Bytes = ReadWholeFile(Out);
        ASSERT_EQ(Bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        QImage Page;
        ASSERT_TRUE(Page.loadFromData(reinterpret_cast<const uchar*>(Bytes.data()), static_cast<int>(Bytes.size()), "PNG"));
        EXPECT_EQ(Page.size(), QSize(page_sizes::PageWidth, page_sizes::PageHeight));
        EXPECT_EQ(Page.convertToFormat(QImage::Format_RGB32), RenderPage(c.Picked, page_sizes::PageWidth, page_sizes::PageHeight, &Sheet));
        EXPECT_EQ(Entries(), std::vector<std::string>{c.File}) << "no temporary file left";
    }
}

// --today draws the window's marker of today into the page: around the day given, or
// with a month alone around today's date where it falls in that month; every other
// pixel is the unmarked page's.
TEST_F(Render, TodayDrawsTheWindowsMarker)
{
    EnsureApplication<QGuiApplication>();
    const std::string Plain = (Folder / "plain.png").string(), Marked = (Folder / "marked.png").string();
    ASSERT_EQ(Cli({"render", "2026-12-24", "-o", Plain}).ExitCode, 0);
    ASSERT_EQ(Cli({"render", "2026-12-24", "--today", "-o", Marked}).ExitCode, 0);
    const QImage Page = Decode(ReadWholeFile(Plain)).convertToFormat(QImage::Format_RGB32);
    const QImage WithMarker = Decode(ReadWholeFile(Marked)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(Page.size(), WithMarker.size());
    const rtl::TDateTime Picked = rtl::EncodeDate(2026, 12, 24);
    const vcl::TRect Cell = uzeffor_russ::DayCellRect(Picked, page_sizes::PageWidth, page_sizes::PageHeight, 24);
    const QRgb Amber = qRgb(255, 196, 0);
    int Changed = 0;
    for (int y = 0; y < Page.height(); ++y) {
        for (int x = 0; x < Page.width(); ++x) {
            if (Page.pixel(x, y) == WithMarker.pixel(x, y))
                continue;
            ++Changed;
            EXPECT_EQ(WithMarker.pixel(x, y), Amber) << x << "," << y;
            EXPECT_TRUE(x > Cell.Left && x < Cell.Right - 1 && y > Cell.Top && y < Cell.Bottom - 1) << x << "," << y;
        }
    }
    // The frame's two-pixel bars, where they cover the black cell.
    const int FrameWidth = Cell.Width() - 2, FrameHeight = Cell.Height() - 2;
    EXPECT_EQ(Changed, 2 * 2 * FrameWidth + 2 * 2 * (FrameHeight - 4));
    // A month alone marks today's date only in today's month: not in the year 1.
    ASSERT_EQ(Cli({"render", "0001-01", "--today", "-o", Marked}).ExitCode, 0);
    ASSERT_EQ(Cli({"render", "0001-01", "-o", Plain}).ExitCode, 0);
    EXPECT_EQ(ReadWholeFile(Marked), ReadWholeFile(Plain));
}

TEST_F(Render, AFileThatCannotBeWrittenLeavesEverythingAsItWas)
{
    const fs::path Existing = Folder / "old.png";
    Write(Existing, "the previous picture");
    fs::create_directory(Folder / "sub");
    struct FailureCase { const char* Why; std::string Target; const char* Named; };
    const FailureCase Cases[] = {
        {"a missing folder", (Folder / "missing" / "page.png").string(), "missing/page.png"},
        {"a folder as target", (Folder / "sub").string(), "folder"},
        {"a place no one can create files in", "/proc/lunacal-page.png", "/proc/lunacal-page.png"},
    };
    for (const FailureCase& c : Cases) {
        SCOPED_TRACE(c.Why);
        const ProgramResult Result = Cli({"render", "2024-09", "-o", c.Target});
        EXPECT_EQ(Result.ExitCode, 1);
        EXPECT_EQ(Lines(Result.Err), 1u) << Result.Err;
        EXPECT_NE(Result.Err.find(c.Named), std::string::npos) << Result.Err;
        EXPECT_EQ(Entries(), (std::vector<std::string>{"old.png", "sub"}));
        EXPECT_TRUE(fs::is_directory(Folder / "sub"));
    }

    // A write that fails half-way (a file size limit of a few KiB, far below the
    // page's size): the existing file keeps its bytes and nothing else is left behind.
    const ProgramResult Limited = RunProgram(
        "/bin/sh", {"-c", "ulimit -f 4 && trap '' XFSZ && exec \"$0\" \"$@\"", LUNACAL_CLI, "render", "2024-09",
                    "-o", Existing.string()});
    EXPECT_EQ(Limited.ExitCode, 1) << Limited.Err;
    EXPECT_EQ(Lines(Limited.Err), 1u) << Limited.Err;
    EXPECT_NE(Limited.Err.find("too large"), std::string::npos) << Limited.Err;
    EXPECT_EQ(ReadWholeFile(Existing.string()), "the previous picture");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"old.png", "sub"}));

    // Without the right to write into the folder (root has it anyway).
    if (geteuid() != 0) {
        fs::permissions(Folder, fs::perms::owner_read | fs::perms::owner_exec);
        const ProgramResult Result = Cli({"render", "2024-09", "-o", Existing.string()});
        EXPECT_EQ(Result.ExitCode, 1);
        EXPECT_EQ(ReadWholeFile(Existing.string()), "the previous picture");
        fs::permissions(Folder, fs::perms::owner_all);
    }
}

// lunacal-cli killed while its drawing helper works: the helper ends with it, so that
// nothing changes the target after the command has ended (the target as it was when it
// died stays so a second later), it is never half-written, and no temporary file is
// left, however far the drawing had come. (A signal that comes after the page's rename
// finds the new page in place: the command had done its work.)
TEST_F(Render, KilledTheHelperEndsAndTheTargetStays)
{
    const fs::path Existing = Folder / "p.png";
    for (const char* Delay : {"0.03", "0.08", "0.15", "0.2"}) {
        SCOPED_TRACE(Delay);
        Write(Existing, "the previous picture");
        const ProgramResult Result = RunProgram(
            "/bin/sh", {"-c", "\"$0\" render 2026-12 -o \"$1\" & pid=$!; sleep \"$2\"; kill $pid; wait $pid; rc=$?; "
                              "cksum < \"$1\"; sleep 1; cksum < \"$1\"; echo $rc",
                        LUNACAL_CLI, Existing.string(), Delay});
        const std::vector<std::string> Said = [&] {
            std::vector<std::string> Lines;
            std::istringstream In(Result.Out);
            for (std::string Line; std::getline(In, Line);)
                Lines.push_back(Line);
            return Lines;
        }();
        ASSERT_EQ(Said.size(), 3u) << Result.Out << Result.Err;
        EXPECT_EQ(Said[0], Said[1]) << "the target changed after lunacal-cli had ended";
        EXPECT_TRUE(Said[2] == "0" || Said[2] == "143") << Said[2];
        const std::string Bytes = ReadWholeFile(Existing.string());
        // The old bytes, or the whole new page: its signature and its last chunk, IEND.
        const std::string End = "IEND\xAE\x42\x60\x82";
        EXPECT_TRUE(Bytes == "the previous picture" ||
                    (StartsWith(Bytes, PngSignature) && Bytes.size() > End.size() &&
                     Bytes.compare(Bytes.size() - End.size(), End.size(), End) == 0))
            << "half-written";
        EXPECT_EQ(Entries(), (std::vector<std::string>{"p.png"}));
    }
}

TEST_F(Render, BadArgumentsExitWith2AndWriteNothing)
{
    const std::string Out = (Folder / "page.png").string();
    struct UsageCase { std::vector<std::string> Args; const char* Named; };
    const UsageCase Cases[] = {
        {{"render", "2024-13", "-o", Out}, "'2024-13'"},
        {{"render", "2024-02-30", "-o", Out}, "'2024-02-30'"},
        {{"render", "0000-01", "-o", Out}, "'0000-01'"},
        {{"render", "2024/09", "-o", Out}, "'2024/09'"},
        {{"render", "2024-09"}, "-o FILE"},
        {{"render", "-o", Out}, "YYYY-MM"},
        {{"render", "2024-09", "-o"}, "after -o"},
        {{"render", "2024-09", "-o", ""}, "empty"},
        {{"render", "2024-09", "-o", Out, "-o", Out}, "twice"},
        {{"render", "2024-09", "2024-10", "-o", Out}, "'2024-10'"},
        {{"render", "2024-09", "--size", "10", "-o", Out}, "'--size'"},
        {{"render", "2024-09", "--today", "--today", "-o", Out}, "twice"},
    };
    for (const UsageCase& c : Cases) {
        const ProgramResult Result = Cli(c.Args);
        EXPECT_EQ(Result.ExitCode, 2) << Result.Err;
        EXPECT_EQ(Lines(Result.Err), 1u) << Result.Err;
        EXPECT_NE(Result.Err.find(c.Named), std::string::npos) << Result.Err;
        EXPECT_TRUE(Entries().empty());
    }
}

// The page of one month against the image committed with the tests, pixel for pixel:
// the weekday names' centring, the text's baseline, the pictures' places. The helper
// draws with the font compiled into the program and fontconfig knows no other, so the
// page is the same on every machine. An intended change of the page replaces the
// image in the same commit: lunacal-cli render 2017-11 -o tests/golden/page_2017-11.png
TEST_F(Render, OneMonthPageEqualsTheCommittedImage)
{
    EnsureApplication<QGuiApplication>();
    const QImage Golden = Decode(ReadWholeFile(LUNACAL_GOLDEN "/page_2017-11.png"));
    ASSERT_EQ(Golden.size(), QSize(page_sizes::PageWidth, page_sizes::PageHeight));
    const std::string Out = (Folder / "page.png").string();
    const ProgramResult Result = Cli({"render", "2017-11", "-o", Out});
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    const QImage Page = Decode(ReadWholeFile(Out));
    ASSERT_EQ(Page.size(), Golden.size());
    int Differing = 0;
    QPoint First(-1, -1);
    for (int y = 0; y < Page.height(); ++y)
        for (int x = 0; x < Page.width(); ++x)
            if (Page.pixel(x, y) != Golden.pixel(x, y) && Differing++ == 0)
                First = QPoint(x, y);
    EXPECT_EQ(Differing, 0) << "first at (" << First.x() << ", " << First.y() << "); the page drawn is in " << Out;
    if (Differing != 0)
        Temp.Keep();  // for a look
}

// The format follows the extension, case ignored; without one it is PNG; an extension
// the program cannot write is bad usage naming it, and nothing is written.
TEST_F(Render, TheExtensionChoosesTheFormat)
{
    EnsureApplication<QGuiApplication>();
    const std::string Png = (Folder / "reference.png").string();
    ASSERT_EQ(Cli({"render", "2024-09", "-o", Png}).ExitCode, 0);
    const QImage Reference = Decode(ReadWholeFile(Png));
    struct FormatCase { const char* Name; std::string_view Signature; bool Exact; };
    const FormatCase Cases[] = {
        {"page.PNG", PngSignature, true},
        {"page", PngSignature, true},
        {"page.bmp", "BM", true},
        {"page.jpg", "\xff\xd8\xff", false},
        {"page.JPEG", "\xff\xd8\xff", false},
    };
    for (const FormatCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        const std::string Out = (Folder / c.Name).string();
        const ProgramResult Result = Cli({"render", "2024-09", "-o", Out});
        ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
        EXPECT_EQ(Result.Err, "");
        const std::string Bytes = ReadWholeFile(Out);
        EXPECT_TRUE(StartsWith(Bytes, c.Signature));
        const QImage Page = Decode(Bytes);
        ASSERT_EQ(Page.size(), QSize(page_sizes::PageWidth, page_sizes::PageHeight));
        if (c.Exact) {
            EXPECT_EQ(Page, Reference);
        }
        fs::remove(Out);
    }

    struct RefusedCase { const char* Name; const char* Named; };
    const RefusedCase Refused[] = {
        {"page.xyz", "'.xyz'"},
        {"page.png.gif", "'.gif'"},
        {"page.", "'.'"},
        {"page.p\nng", "$'.p\\nng'"},
    };
    for (const RefusedCase& c : Refused) {
        SCOPED_TRACE(c.Named);
        const ProgramResult Result = Cli({"render", "2024-09", "-o", (Folder / c.Name).string()});
        EXPECT_EQ(Result.ExitCode, 2);
        EXPECT_EQ(Lines(Result.Err), 1u) << Result.Err;
        EXPECT_NE(Result.Err.find(c.Named), std::string::npos) << Result.Err;
    }
    // WebP where Qt has its writer (the qt6-image-formats-plugins package), else bad usage.
    const ProgramResult Webp = Cli({"render", "2024-09", "-o", (Folder / "page.webp").string()});
    if (Webp.ExitCode == 0) {
        EXPECT_TRUE(StartsWith(ReadWholeFile((Folder / "page.webp").string()), "RIFF"));
        fs::remove(Folder / "page.webp");
    } else {
        EXPECT_EQ(Webp.ExitCode, 2);
        EXPECT_NE(Webp.Err.find("'webp'"), std::string::npos) << Webp.Err;
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"reference.png"});
}

// Where the page goes: standard output, a FIFO, a device, a link, a name that is not
// UTF-8, a file of someone else's with its own permissions.
TEST_F(Render, TheTargetIsWrittenAsItsKindAsks)
{
    const std::string Png = (Folder / "reference.png").string();
    ASSERT_EQ(Cli({"render", "2024-09", "-o", Png}).ExitCode, 0);
    const std::string Reference = ReadWholeFile(Png);

    // "-" is standard output, and no file named "-" appears.
    const ProgramResult Stdout = Cli({"render", "2024-09", "-o", "-"});
    EXPECT_EQ(Stdout.ExitCode, 0) << Stdout.Err;
    EXPECT_EQ(Stdout.Out, Reference);
    // A FIFO is written into, and stays a FIFO.
    const std::string Fifo = (Folder / "pipe").string();
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
    const ProgramResult Piped = RunProgram("/bin/sh", {"-c", "cat \"$0\" > \"$0.got\" & \"$1\" render 2024-09 -o \"$0\"; rc=$?; wait; exit $rc", Fifo, LUNACAL_CLI});
    EXPECT_EQ(Piped.ExitCode, 0) << Piped.Err;
    EXPECT_EQ(ReadWholeFile(Fifo + ".got"), Reference);
    struct stat Info {};
    ASSERT_EQ(lstat(Fifo.c_str(), &Info), 0);
    EXPECT_TRUE(S_ISFIFO(Info.st_mode));
    // A name that is not UTF-8 is the name written; a link is followed to its file.
    const std::string Raw = (Folder / "\xff\xfe.png").string();
    EXPECT_EQ(Cli({"render", "2024-09", "-o", Raw}).ExitCode, 0);
    EXPECT_EQ(ReadWholeFile(Raw), Reference);
    fs::create_symlink("\xff\xfe.png", Folder / "link.png");
    Write(Raw, "old");
    EXPECT_EQ(Cli({"render", "2024-09", "-o", (Folder / "link.png").string()}).ExitCode, 0);
    EXPECT_TRUE(fs::is_symlink(Folder / "link.png"));
    EXPECT_EQ(ReadWholeFile(Raw), Reference);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"link.png", "pipe", "pipe.got", "reference.png", "\xff\xfe.png"}));
}

// As root: copies of devices are written into, never replaced, and a file of someone
// else's keeps what it was.
TEST_F(Render, AsRootDevicesStayAndOthersFilesKeepTheirOwnerAndMode)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "not root: device nodes (mknod) and files of another owner need root";
    const std::string Png = (Folder / "reference.png").string();
    ASSERT_EQ(Cli({"render", "2024-09", "-o", Png}).ExitCode, 0);
    const std::string Reference = ReadWholeFile(Png);
    struct stat Info {};
    // Copies of /dev/null and /dev/full: written into, never replaced by a PNG.
    struct DeviceCase { const char* Name; unsigned Minor; int ExitCode; const char* Reason; };
    const DeviceCase Devices[] = {{"null", 3, 0, ""}, {"full", 7, 1, "No space left on device"}};
    for (const DeviceCase& c : Devices) {
        SCOPED_TRACE(c.Name);
        const std::string Node = (Folder / c.Name).string();
        ASSERT_EQ(mknod(Node.c_str(), S_IFCHR | 0666, makedev(1, c.Minor)), 0);
        const ProgramResult Result = Cli({"render", "2024-09", "-o", Node});
        EXPECT_EQ(Result.ExitCode, c.ExitCode) << Result.Err;
        EXPECT_EQ(Lines(Result.Err), c.ExitCode == 0 ? 0u : 1u) << Result.Err;
        EXPECT_NE(Result.Err.find(c.Reason), std::string::npos) << Result.Err;
        ASSERT_EQ(lstat(Node.c_str(), &Info), 0);
        EXPECT_TRUE(S_ISCHR(Info.st_mode));
        EXPECT_EQ(Info.st_rdev, makedev(1, c.Minor));
    }
    // Someone else's read-only file replaced by root keeps its owner, group and 0444.
    const std::string Theirs = (Folder / "theirs.png").string();
    Write(Theirs, "theirs");
    ASSERT_EQ(chown(Theirs.c_str(), 4321, 8765), 0);
    ASSERT_EQ(chmod(Theirs.c_str(), 0444), 0);
    EXPECT_EQ(Cli({"render", "2024-09", "-o", Theirs}).ExitCode, 0);
    ASSERT_EQ(lstat(Theirs.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 07777, 0444u);
    EXPECT_EQ(Info.st_uid, 4321u);
    EXPECT_EQ(Info.st_gid, 8765u);
    EXPECT_EQ(ReadWholeFile(Theirs), Reference);
}

// The drawing needs no display and ignores the desktop's settings: whatever platform
// QT_QPA_PLATFORM names and whatever display DISPLAY names (here none that answers),
// the page is the same; fontconfig writes no cache, neither the user's nor the system's.
TEST_F(Render, AnyEnvironmentGivesThePage)
{
    const std::string Png = (Folder / "reference.png").string();
    ASSERT_EQ(Cli({"render", "2024-09", "-o", Png}).ExitCode, 0);
    const std::string Reference = ReadWholeFile(Png);
    const std::string Home = (Folder / "home").string();
    fs::create_directory(Home);
    // The system's fontconfig cache, as far as this test may see it: its entries.
    const auto SystemCache = [] {
        std::vector<std::string> Names;
        std::error_code Missing;
        for (const auto& Entry : fs::directory_iterator("/var/cache/fontconfig", Missing))
            Names.push_back(Entry.path().filename().string() + " " +
                            std::to_string(fs::last_write_time(Entry.path()).time_since_epoch().count()));
        return Names;
    };
    const std::vector<std::string> CacheBefore = SystemCache();
    // A font configuration of the user's that names a font folder and a cache folder:
    // fontconfig, were it asked, would scan the folder and write its cache there.
    const std::string FontConfig = (Folder / "fonts.conf").string();
    Write(FontConfig, "<?xml version=\"1.0\"?>\n<fontconfig><dir>" LUNACAL_RESOURCES "/fonts</dir><cachedir>" + Home +
                          "/fontconfig</cachedir></fontconfig>\n");
    for (const char* Platform : {"xcb", "wayland", "eglfs", "vnc", "no-such-platform", "offscreen"}) {
        SCOPED_TRACE(Platform);
        const std::string Out = (Folder / "page.png").string();
        const ProgramResult Result = RunProgram(
            "/usr/bin/env", {std::string("QT_QPA_PLATFORM=") + Platform, "DISPLAY=:97", "WAYLAND_DISPLAY=wayland-97",
                             "HOME=" + Home, "XDG_CACHE_HOME=" + Home + "/.cache", "FONTCONFIG_FILE=" + FontConfig,
                             LUNACAL_CLI, "render", "2024-09",
                             "-o", Out});
        EXPECT_EQ(Result.ExitCode, 0) << Result.Err;
        EXPECT_EQ(Result.Err, "");
        EXPECT_EQ(ReadWholeFile(Out), Reference);
    }
    EXPECT_TRUE(fs::is_empty(Home)) << "something was written into the home folder";
    EXPECT_EQ(SystemCache(), CacheBefore) << "the system's fontconfig cache changed";
}

// Past the file-size limit (the program ignores SIGXFSZ itself), and below with little
// address space: one line naming the reason, exit 1, the old file as it was and nothing
// else left; never a signal.
TEST_F(Render, AFileSizeLimitFailsInOneLineAndKeepsTheOldFile)
{
    const std::string Existing = (Folder / "old.png").string();
    Write(Existing, "the previous picture");
    const ProgramResult Sized = CliLimited("ulimit -f 8", {"render", "2024-09", "-o", Existing});
    EXPECT_EQ(Sized.ExitCode, 1) << Sized.Err;
    EXPECT_EQ(Lines(Sized.Err), 1u) << Sized.Err;
    EXPECT_NE(Sized.Err.find("File too large"), std::string::npos) << Sized.Err;
    EXPECT_EQ(ReadWholeFile(Existing), "the previous picture");
    EXPECT_EQ(Entries(), std::vector<std::string>{"old.png"});
}

TEST_F(Render, LittleAddressSpaceFailsInOneLineAndKeepsTheOldFile)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space for its shadow memory";
#else
    const std::string Existing = (Folder / "old.png").string();
    Write(Existing, "the previous picture");
    // From too little to start at all, through failures in Qt's start and the drawing,
    // to enough: each run either writes the page or fails in one line.
    int Written = 0;
    for (int Megabytes = 20; Megabytes <= 400; Megabytes += 20) {
        SCOPED_TRACE(Megabytes);
        const ProgramResult Result =
            CliLimited("ulimit -v " + std::to_string(Megabytes * 1024), {"render", "2024-09", "-o", Existing});
        ASSERT_TRUE(Result.ExitCode == 0 || Result.ExitCode == 1) << Result.ExitCode << " " << Result.Err;
        if (Result.ExitCode == 0) {
            ++Written;
            EXPECT_TRUE(StartsWith(ReadWholeFile(Existing), PngSignature));
            Write(Existing, "the previous picture");
        } else {
            EXPECT_EQ(Lines(Result.Err), 1u) << Result.Err;
            EXPECT_EQ(ReadWholeFile(Existing), "the previous picture");
        }
        EXPECT_EQ(Entries(), std::vector<std::string>{"old.png"});
    }
    EXPECT_GT(Written, 0) << "not even 400 MB of address space were enough";
#endif
}

// What the messages echo is quoted: a newline or an escape sequence in an argument
// never splits the message or reaches the terminal.
TEST_F(Render, EchoedArgumentsAreQuotedOnOneLine)
{
    const std::string Out = (Folder / "page.png").string();
    struct QuotedCase { std::vector<std::string> Args; const char* Shown; };
    const QuotedCase Cases[] = {
        {{"render", "2024-09\n-o", "-o", Out}, "$'2024-09\\n-o'"},
        {{"render", "\x1b[2J", "-o", Out}, "$'\\e[2J'"},
        {{"render", "2024-09", "--\x1b]0;title\x07", "-o", Out}, "$'--\\e]0;title\\x07'"},
        {{"render", "2024-09", "-o", Out, "it's"}, "$'it\\'s'"},
        {{"render", "2024-09", "-o", (Folder / "a\nb.gif").string()}, "/a\\nb.gif'"},
        {{"render", "2024-09", "-o", (Folder / "no\nsuch" / "page.png").string()}, "/no\\nsuch/page.png'"},
        {{"month", "\x1b[2J"}, "$'\\e[2J'"},
        {{"month", "2024-09\n"}, "$'2024-09\\n'"},
        {{"\x1b[2Jrender"}, "$'\\e[2Jrender'"},
        {{"render\xff"}, "$'render\\xff'"},
    };
    for (const QuotedCase& c : Cases) {
        SCOPED_TRACE(c.Shown);
        const ProgramResult Result = Cli(c.Args);
        EXPECT_NE(Result.ExitCode, 0);
        EXPECT_EQ(Lines(Result.Err), 1u) << Result.Err;
        EXPECT_EQ(Result.Err.find('\x1b'), std::string::npos) << Result.Err;
        EXPECT_NE(Result.Err.find(c.Shown), std::string::npos) << Result.Err;
    }
    EXPECT_TRUE(Entries().empty());
}

// lunacal-cli moon: the disc at the size asked, transparent around it in a PNG and on
// black in a JPEG; bad arguments get one line and exit code 2, an unwritable file one
// line and exit code 1, and neither leaves a file behind.
TEST_F(Render, MoonDrawsTheDiscAndRefusesWhatItCannotDraw)
{
    EnsureApplication<QGuiApplication>();
    const std::string Png = (Folder / "moon.png").string(), Jpeg = (Folder / "moon.jpg").string();
    const ProgramResult Drawn = Cli({"moon", "2026-12-12T17:00+03:00", "--place", "55.7558,37.6173", "--size", "64",
                                     "-o", Png});
    ASSERT_EQ(Drawn.ExitCode, 0) << Drawn.Err;
    EXPECT_EQ(Drawn.Err, "");
    QImage Disc(QString::fromStdString(Png));
    ASSERT_EQ(Disc.size(), QSize(64, 64));
    EXPECT_TRUE(Disc.hasAlphaChannel());
    EXPECT_EQ(qAlpha(Disc.pixel(0, 0)), 0) << "transparent around the disc";
    EXPECT_EQ(qAlpha(Disc.pixel(32, 32)), 255);
    // The evening crescent at Moscow is lit on the lower right: near the limb there, far
    // brighter than near the limb on the upper left (the earthshine).
    EXPECT_GT(qGray(Disc.pixel(55, 49)), qGray(Disc.pixel(9, 15)) + 60)
        << qGray(Disc.pixel(55, 49)) << " against " << qGray(Disc.pixel(9, 15));
    ASSERT_EQ(Cli({"moon", "2026-12-12T17:00+03:00", "--place", "55.7558,37.6173", "-o", Jpeg}).ExitCode, 0);
    const QImage Photo(QString::fromStdString(Jpeg));
    EXPECT_EQ(Photo.size(), QSize(256, 256)) << "256 pixels by default";
    EXPECT_LT(qGray(Photo.pixel(1, 1)), 8) << "on black";
    fs::remove(Png);
    fs::remove(Jpeg);

    const std::string Out = (Folder / "moon.png").string();
    struct UsageCase {
        std::vector<std::string> Args;
        const char* Named;
    };
    const UsageCase Cases[] = {
        {{"moon", "--size", "15", "-o", Out}, "'15'"},
        {{"moon", "--size", "2049", "-o", Out}, "'2049'"},
        {{"moon", "--size", "0", "-o", Out}, "'0'"},
        {{"moon", "--size", "64px", "-o", Out}, "'64px'"},
        {{"moon", "0001-01-01T00:00Z", "-o", Out}, "outside the years"},
        {{"moon", "2026-13-01T00:00Z", "-o", Out}, "2026-13-01"},
        {{"moon", "--place", "95,0", "-o", Out}, "95"},
        {{"moon", "now"}, "-o FILE"},
        {{"moon", "-o", (Folder / "moon.gif").string()}, "'.gif'"},
        {{"moon", "now", "later", "-o", Out}, "'later'"},
    };
    for (const UsageCase& c : Cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const ProgramResult Result = Cli(c.Args);
        EXPECT_EQ(Result.ExitCode, 2) << Result.Err;
        EXPECT_EQ(Lines(Result.Err), 1u) << Result.Err;
        EXPECT_NE(Result.Err.find(c.Named), std::string::npos) << Result.Err;
        EXPECT_TRUE(Entries().empty());
    }
    const ProgramResult Unwritable = Cli({"moon", "-o", (Folder / "missing" / "moon.png").string()});
    EXPECT_EQ(Unwritable.ExitCode, 1) << Unwritable.Err;
    EXPECT_EQ(Lines(Unwritable.Err), 1u) << Unwritable.Err;
    EXPECT_TRUE(Entries().empty());
    // At the pole the zenith is the celestial pole: the disc is drawn, turned by it.
    EXPECT_EQ(Cli({"moon", "--place", "90,0", "-o", Out}).ExitCode, 0);
}

// render --place: the page as the window shows it for the place, as seen from there:
// a northern place's page is the page; a southern one's has every picture turned.
TEST_F(Render, APlaceSouthOfTheEquatorTurnsThePictures)
{
    EnsureApplication<QGuiApplication>();
    QImage Sheet = QImage(QStringLiteral(LUNACAL_RESOURCES "/phases.bmp")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(Sheet.isNull());
    const QImage North = RenderPage(rtl::EncodeDate(2026, 12, 1), page_sizes::PageWidth, page_sizes::PageHeight, &Sheet);
    const std::string Out = (Folder / "page.png").string();
    ASSERT_EQ(Cli({"render", "2026-12", "--place", "55.7558,37.6173", "-o", Out}).ExitCode, 0);
    EXPECT_EQ(QImage(QString::fromStdString(Out)).convertToFormat(QImage::Format_RGB32), North);
    const ProgramResult South = Cli({"render", "2026-12", "--place=-33.8688,151.2093", "-o", Out});
    ASSERT_EQ(South.ExitCode, 0) << South.Err;
    const QImage Turned = QImage(QString::fromStdString(Out)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(Turned.size(), North.size());
    // The page the window draws in the southern view: from the sheet with each picture
    // turned in its square.
    QImage SouthSheet = Sheet;
    ASSERT_TRUE(window_core::TurnSheetPictures(reinterpret_cast<std::uint32_t*>(SouthSheet.bits()), SouthSheet.width(),
                                               SouthSheet.height(), SouthSheet.bytesPerLine() / 4));
    EXPECT_EQ(Turned, RenderPage(rtl::EncodeDate(2026, 12, 1), page_sizes::PageWidth, page_sizes::PageHeight, &SouthSheet));
    EXPECT_NE(Turned, North);
    EXPECT_EQ(Cli({"render", "2026-12", "--place", "95,0", "-o", Out}).ExitCode, 2);
}
