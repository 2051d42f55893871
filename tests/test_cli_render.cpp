// lunacal-cli render as a user runs it: the page it writes, and the files it leaves
// alone when it cannot write or is called wrongly.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "page_render.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;

ProgramResult Cli(const std::vector<std::string>& Args)
{
    return RunProgram(LUNACAL_CLI, Args);
}

std::size_t Lines(const std::string& Text)
{
    return static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '\n'));
}

class Render : public ::testing::Test {
protected:
    void SetUp() override
    {
        char Template[] = "/tmp/lunacal-render-XXXXXX";
        ASSERT_NE(mkdtemp(Template), nullptr);
        Folder = Template;
    }
    void TearDown() override
    {
        std::error_code Ignored;
        fs::permissions(Folder, fs::perms::owner_all, Ignored);
        fs::remove_all(Folder, Ignored);
    }

    // The names in the folder: the test's own files and anything the program left.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> Names;
        for (const auto& Entry : fs::directory_iterator(Folder))
            Names.push_back(Entry.path().filename().string());
        std::sort(Names.begin(), Names.end());
        return Names;
    }

    static void Write(const fs::path& Path, const std::string& Text)
    {
        std::ofstream(Path, std::ios::binary) << Text;
    }

    fs::path Folder;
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
        EXPECT_EQ(Page.size(), QSize(865, 581));
        EXPECT_EQ(Page.convertToFormat(QImage::Format_RGB32), RenderPage(c.Picked, 865, 581, &Sheet));
        EXPECT_EQ(Entries(), std::vector<std::string>{c.File}) << "no temporary file left";
    }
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
    };
    for (const UsageCase& c : Cases) {
        const ProgramResult Result = Cli(c.Args);
        EXPECT_EQ(Result.ExitCode, 2) << Result.Err;
        EXPECT_EQ(Lines(Result.Err), 1u) << Result.Err;
        EXPECT_NE(Result.Err.find(c.Named), std::string::npos) << Result.Err;
        EXPECT_TRUE(Entries().empty());
    }
}
