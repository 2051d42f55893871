// lunacal-cli's output files and the quoting of what its messages echo: the kinds of
// target (absent, regular, linked, device, FIFO, folder, socket), what a replaced file
// keeps, and the failures that must leave everything as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "cli/event_stream.h"
#include "cli/output_file.h"
#include "cli/quote.h"
#include "run_program.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The message of the runtime_error that Write throws, or "" when it succeeds.
template <class Write>
std::string FailureOf(Write&& Action)
{
    try {
        Action();
    } catch (const std::runtime_error& Error) {
        return Error.what();
    }
    return "";
}

class OutputFile : public ::testing::Test {
protected:
    void SetUp() override { OldMask = umask(022); }
    void TearDown() override { umask(OldMask); }

    std::vector<std::string> Entries() const { return Temp.Entries(); }

    std::string In(const std::string& Name) const { return (Folder / Name).string(); }

    static void Write(const std::string& Path, const std::string& Text)
    {
        std::ofstream(Path, std::ios::binary) << Text;
    }

    static struct stat StatOf(const std::string& Path)
    {
        struct stat Info {};
        EXPECT_EQ(lstat(Path.c_str(), &Info), 0) << Path;
        return Info;
    }

    const TTempFolder Temp{"lunacal-output"};
    const fs::path& Folder = Temp.Path;
    mode_t OldMask = 0;
};

}  // namespace

TEST(QuoteArgument, PlainTextInQuotesAndEverythingElseEscapedOnOneLine)
{
    struct Case { std::string Text, Quoted; };
    const Case Cases[] = {
        {"2024-13", "'2024-13'"},
        {"", "''"},
        {"--size", "'--size'"},
        {"Луна 🌕", "'Луна 🌕'"},
        {"a b\\c", "'a b\\c'"},
        {"a\nb", "$'a\\nb'"},
        {"\x1b[2J", "$'\\e[2J'"},
        {"tab\there", "$'tab\\there'"},
        {"it's", "$'it\\'s'"},
        {"it's\\", "$'it\\'s\\\\'"},
        {"\r", "$'\\x0d'"},
        {"\x7f", "$'\\x7f'"},
        {"\xff.png", "$'\\xff.png'"},
        {"Луна\xd0", "$'Луна\\xd0'"},              // a sequence cut short
        {"\xc0\xaf", "$'\\xc0\\xaf'"},             // an overlong '/'
        {"\xed\xa0\x80", "$'\\xed\\xa0\\x80'"},    // a UTF-16 surrogate
        {"\xf4\x90\x80\x80", "$'\\xf4\\x90\\x80\\x80'"},  // past U+10FFFF
        {"\xc2\x9b" "2J", "$'\\xc2\\x9b2J'"},      // the C1 control CSI
        {"a\xe2\x80\xa8z", "$'a\\xe2\\x80\\xa8z'"},  // the line separator
        {"\xe2\x80\xae" "gnp.exe", "$'\\xe2\\x80\\xaegnp.exe'"},  // a right-to-left override
        {"Луна\n", "$'Луна\\n'"},
    };
    for (const Case& c : Cases)
        EXPECT_EQ(cli::QuoteArgument(c.Text), c.Quoted) << c.Quoted;
}

// The quoted form is what the shell reads back as the same bytes, whatever they are.
TEST(QuoteArgument, TheShellReadsItBackAsTheSameBytes)
{
    if (access("/bin/bash", X_OK) != 0)
        GTEST_SKIP() << "no /bin/bash to read the quoted form back";
    std::mt19937 Random(20261216);
    std::vector<std::string> Texts = {"a\nb", "\x1b[2J", "it's \\'", "\xff\xfe", "Луна\t\xd0"};
    for (int i = 0; i < 40; ++i) {
        std::string Text(1 + Random() % 12, ' ');
        for (char& Byte : Text)
            Byte = static_cast<char>(1 + Random() % 255);
        Texts.push_back(Text);
    }
    std::string Script = "set -e\n";
    for (const std::string& Text : Texts) {
        const std::string Quoted = cli::QuoteArgument(Text);
        ASSERT_EQ(Quoted.find('\n'), std::string::npos) << Quoted;
        Script += "printf '%s\\0' " + Quoted + "\n";
    }
    const ProgramResult Result = RunProgram("/bin/bash", {"-c", Script});
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    std::string Expected;
    for (const std::string& Text : Texts)
        Expected += Text + '\0';
    EXPECT_EQ(Result.Out, Expected);
}

TEST_F(OutputFile, WritesNewAndRegularFilesWholeKeepingWhatTheyWere)
{
    // A new file: the usual 0666 less the umask; the name exactly the bytes given.
    for (const std::string Name : {"page.png", "\xff.png", "Луна.png", "new\nline.png"}) {
        ASSERT_EQ(FailureOf([&] { cli::WriteOutputFile(In(Name), "new bytes"); }), "");
        EXPECT_EQ(ReadWholeFile(In(Name)), "new bytes");
        EXPECT_EQ(StatOf(In(Name)).st_mode & 07777, 0644u);
        fs::remove(In(Name));
    }
    EXPECT_TRUE(Entries().empty());

    // An existing file keeps its mode bits, special ones included.
    for (const mode_t Mode : {0444u, 0600u, 0640u, 01777u, 02755u, 04755u, 0000u}) {
        SCOPED_TRACE(Mode);
        const std::string Path = In("old.png");
        Write(Path, "the previous picture");
        ASSERT_EQ(chmod(Path.c_str(), Mode), 0);
        const mode_t Before = StatOf(Path).st_mode & 07777;  // as the system kept it
        ASSERT_EQ(FailureOf([&] { cli::WriteOutputFile(Path, "the new picture"); }), "");
        EXPECT_EQ(ReadWholeFile(Path), "the new picture");
        EXPECT_EQ(StatOf(Path).st_mode & 07777, Before);
        EXPECT_EQ(Entries(), std::vector<std::string>{"old.png"}) << "no temporary file left";
        fs::remove(Path);
    }

    // A symbolic link is followed: the file it names is replaced, the link stays.
    fs::create_directory(Folder / "real");
    Write(In("real/target.png"), "old");
    fs::create_symlink("real/target.png", Folder / "link.png");
    ASSERT_EQ(FailureOf([&] { cli::WriteOutputFile(In("link.png"), "through the link"); }), "");
    EXPECT_TRUE(fs::is_symlink(Folder / "link.png"));
    EXPECT_EQ(ReadWholeFile(In("real/target.png")), "through the link");
    EXPECT_EQ(fs::directory_iterator(Folder / "real")->path().filename(), "target.png");
}

TEST_F(OutputFile, AReplacedFileKeepsItsOwnerAndGroupWhereTheProcessMaySetThem)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "not root: only root may give a file to another owner";
    const std::string Path = In("theirs.png");
    Write(Path, "theirs");
    ASSERT_EQ(chown(Path.c_str(), 4321, 8765), 0);
    ASSERT_EQ(chmod(Path.c_str(), 06444), 0);
    ASSERT_EQ(FailureOf([&] { cli::WriteOutputFile(Path, "replaced by root"); }), "");
    const struct stat After = StatOf(Path);
    EXPECT_EQ(After.st_uid, 4321u);
    EXPECT_EQ(After.st_gid, 8765u);
    EXPECT_EQ(After.st_mode & 07777, 06444u) << "the set-ID bits survive the change of owner";
    EXPECT_EQ(ReadWholeFile(Path), "replaced by root");
}

TEST_F(OutputFile, FifosAreWrittenStraightAndStayFifos)
{
    // A FIFO: the reader gets the bytes and the FIFO is still there.
    const std::string Fifo = In("pipe");
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
    const pid_t Reader = fork();
    if (Reader == 0) {
        const std::string Got = ReadWholeFile(Fifo);
        _exit(Got == "through the pipe" ? 0 : 1);
    }
    EXPECT_EQ(FailureOf([&] { cli::WriteOutputFile(Fifo, "through the pipe"); }), "");
    int Status = 0;
    waitpid(Reader, &Status, 0);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "the reader got other bytes";
    EXPECT_TRUE(S_ISFIFO(StatOf(Fifo).st_mode));
}

TEST_F(OutputFile, DevicesAreWrittenStraightAndStayWhatTheyAre)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "not root: device nodes of the test's own need mknod as root";
    // Copies of /dev/null (1,3) and /dev/full (1,7): written into, never replaced.
    struct DeviceCase { const char* Name; unsigned Minor; const char* Failure; };
    const DeviceCase Cases[] = {{"null", 3, ""}, {"full", 7, "No space left on device"}};
    for (const DeviceCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        const std::string Node = In(c.Name);
        ASSERT_EQ(mknod(Node.c_str(), S_IFCHR | 0666, makedev(1, c.Minor)), 0);
        const std::string Failure = FailureOf([&] { cli::WriteOutputFile(Node, std::string(100000, 'x')); });
        if (*c.Failure == '\0')
            EXPECT_EQ(Failure, "");
        else
            EXPECT_NE(Failure.find(c.Failure), std::string::npos) << Failure;
        const struct stat After = StatOf(Node);
        EXPECT_TRUE(S_ISCHR(After.st_mode));
        EXPECT_EQ(After.st_rdev, makedev(1, c.Minor));
    }
}

TEST_F(OutputFile, WhatCannotBeWrittenFailsInOneLineAndLeavesEverythingAsItWas)
{
    Write(In("old.png"), "the previous picture");
    fs::create_directory(Folder / "sub");
    fs::create_symlink("nowhere.png", Folder / "dangling.png");
    // A socket, as a server leaves one.
    const int Socket = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const std::string SocketPath = In("socket");
    ASSERT_LT(SocketPath.size(), sizeof Address.sun_path);
    std::copy(SocketPath.begin(), SocketPath.end(), Address.sun_path);
    ASSERT_EQ(bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof Address), 0);
    close(Socket);
    std::vector<std::string> Before = Entries();
    if (geteuid() == 0) {
        ASSERT_EQ(mknod(In("block").c_str(), S_IFBLK | 0600, makedev(7, 200)), 0);
        Before = Entries();
    }

    struct FailureCase { std::string Target, Named, Reason; };
    std::vector<FailureCase> Cases = {
        {In("sub"), "/sub'", "folder"},
        {In("sub/"), "/sub/'", "folder"},
        {In("socket"), "/socket'", "socket"},
        {In("dangling.png"), "/dangling.png'", "link to nothing"},
        {In("missing/page.png"), "/missing/page.png'", "No such file or directory"},
        {In("old.png/page.png"), "/old.png/page.png'", "Not a directory"},
        {In("new\nline/page.png"), "/new\\nline/page.png'", "No such file or directory"},
        {In("\x1b[2J/page.png"), "/\\e[2J/page.png'", "No such file or directory"},
        {"/proc/lunacal-page.png", "'/proc/lunacal-page.png'", ""},
        {"", "''", "No such file or directory"},
    };
    if (geteuid() == 0)
        Cases.push_back({In("block"), "/block'", "block device"});
    for (const FailureCase& c : Cases) {
        SCOPED_TRACE(c.Named);
        const std::string Failure = FailureOf([&] { cli::WriteOutputFile(c.Target, "bytes"); });
        ASSERT_NE(Failure, "");
        EXPECT_EQ(Failure.find('\n'), std::string::npos) << Failure;
        EXPECT_NE(Failure.find(c.Named), std::string::npos) << Failure;
        EXPECT_NE(Failure.find(c.Reason), std::string::npos) << Failure;
        EXPECT_EQ(Entries(), Before);
        EXPECT_EQ(ReadWholeFile(In("old.png")), "the previous picture");
    }

    // Without the right to write into the folder (root has it anyway).
    if (geteuid() != 0) {
        fs::permissions(Folder, fs::perms::owner_read | fs::perms::owner_exec);
        const std::string Failure = FailureOf([&] { cli::WriteOutputFile(In("old.png"), "bytes"); });
        EXPECT_NE(Failure.find("Permission denied"), std::string::npos) << Failure;
        fs::permissions(Folder, fs::perms::owner_all);
        EXPECT_EQ(Entries(), Before);
    }
}

// Past the file-size limit, in a child with a limit of 8 KiB: the write fails with
// EFBIG (the signal ignored) and the old file is untouched.
TEST_F(OutputFile, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile)
{
    const std::string Path = In("old.png");
    Write(Path, "the previous picture");
    char MessageName[] = "/tmp/lunacal-output-message-XXXXXX";
    const int MessageFd = mkstemp(MessageName);
    const pid_t Child = fork();
    if (Child == 0) {
        const rlimit Limit{8192, 8192};
        setrlimit(RLIMIT_FSIZE, &Limit);
        const std::string Failure = FailureOf([&] { cli::WriteOutputFile(Path, std::string(100000, 'x')); });
        (void)!write(MessageFd, Failure.data(), Failure.size());
        _exit(Failure.empty() ? 3 : 0);
    }
    int Status = 0;
    waitpid(Child, &Status, 0);
    close(MessageFd);
    const std::string Failure = ReadWholeFile(MessageName);
    unlink(MessageName);
    ASSERT_TRUE(WIFEXITED(Status)) << "killed by signal " << WTERMSIG(Status);
    EXPECT_EQ(WEXITSTATUS(Status), 0) << "the write succeeded past the limit";
    EXPECT_NE(Failure.find("File too large"), std::string::npos) << Failure;
    EXPECT_EQ(ReadWholeFile(Path), "the previous picture");
    EXPECT_EQ(Entries(), std::vector<std::string>{"old.png"});
}

// "-" is standard output, whatever it is: here a file, in a child.
TEST_F(OutputFile, DashIsStandardOutput)
{
    const std::string Path = In("stdout");
    const pid_t Child = fork();
    if (Child == 0) {
        const int Fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(Fd, STDOUT_FILENO);
        _exit(FailureOf([] { cli::WriteOutputFile("-", std::string("a\0b", 3)); }).empty() ? 0 : 1);
    }
    int Status = 0;
    waitpid(Child, &Status, 0);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
    EXPECT_EQ(ReadWholeFile(Path), std::string("a\0b", 3));
    EXPECT_EQ(Entries(), std::vector<std::string>{"stdout"}) << "no file named '-'";

    // A closed standard output is a failure with its reason.
    const pid_t Closed = fork();
    if (Closed == 0) {
        close(STDOUT_FILENO);
        const std::string Failure = FailureOf([] { cli::WriteOutputFile("-", "bytes"); });
        _exit(Failure.find("standard output: Bad file descriptor") != std::string::npos ? 0 : 1);
    }
    waitpid(Closed, &Status, 0);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
}

// The temporary file is on disk before it takes the target's name: the sync (a hook of
// the tests in place of fsync) finds every byte in the file and the target as it was;
// a sync that fails (an I/O error of the disk) fails the write and leaves the target.
TEST_F(OutputFile, TheFileReachesTheDiskBeforeTheRename)
{
    static struct {
        std::string Target, Bytes;
        int Error;
        int Calls;
        bool Whole;
        std::string TargetThen;
    } Probe;
    const cli::TFileSync Previous = cli::SetFileSyncForTesting([](int Fd) {
        ++Probe.Calls;
        struct stat Info {};
        Probe.Whole = fstat(Fd, &Info) == 0 && static_cast<std::size_t>(Info.st_size) == Probe.Bytes.size();
        Probe.TargetThen = access(Probe.Target.c_str(), F_OK) == 0 ? ReadWholeFile(Probe.Target) : "(none)";
        if (Probe.Error != 0) {
            errno = Probe.Error;
            return -1;
        }
        return fsync(Fd);
    });
    struct Case {
        bool Existing;
        int Error;
    };
    for (const Case& c : {Case{true, 0}, Case{false, 0}, Case{true, EIO}, Case{false, EIO}}) {
        SCOPED_TRACE(std::string(c.Existing ? "a file replaced" : "a new file") + (c.Error ? ", EIO" : ""));
        Probe = {In("page.png"), std::string(300000, 'n'), c.Error, 0, false, ""};
        const std::string Before = c.Existing ? "the previous picture" : "(none)";
        if (c.Existing)
            Write(Probe.Target, Before);
        const std::string Failure = FailureOf([&] { cli::WriteOutputFile(Probe.Target, Probe.Bytes); });
        EXPECT_EQ(Probe.Calls, 1);
        EXPECT_TRUE(Probe.Whole) << "synced before every byte was written";
        EXPECT_EQ(Probe.TargetThen, Before) << "renamed before the sync";
        if (c.Error == 0) {
            EXPECT_EQ(Failure, "");
            EXPECT_EQ(ReadWholeFile(Probe.Target), Probe.Bytes);
        } else {
            EXPECT_NE(Failure.find("Input/output error"), std::string::npos) << Failure;
            EXPECT_EQ(access(Probe.Target.c_str(), F_OK) == 0 ? ReadWholeFile(Probe.Target) : "(none)", Before);
        }
        EXPECT_EQ(Entries(), c.Existing || c.Error == 0 ? std::vector<std::string>{"page.png"}
                                                         : std::vector<std::string>{});
        fs::remove(Probe.Target);
    }
    cli::SetFileSyncForTesting(Previous);
}

// Written piece by piece: the target stays as it was until the commit, and a file
// never committed (an error on the way) leaves nothing behind.
TEST_F(OutputFile, APieceByPieceFileIsInPlaceOnlyOnceCommitted)
{
    const std::string Path = In("phases.ics");
    Write(Path, "the previous calendar");
    {
        cli::TOutputFile File(Path);
        File.Write("BEGIN:");
        File.Write("VCALENDAR");
        EXPECT_EQ(Entries().size(), 2u) << "a temporary file beside the target";
        EXPECT_EQ(ReadWholeFile(Path), "the previous calendar");
        EXPECT_TRUE(File.Commit());
    }
    EXPECT_EQ(ReadWholeFile(Path), "BEGIN:VCALENDAR");
    EXPECT_EQ(Entries(), std::vector<std::string>{"phases.ics"});
    for (const std::string& Target : {Path, In("new.ics")}) {
        const std::string Failure = FailureOf([&] {
            cli::TOutputFile File(Target);
            File.Write("half a calendar");
            throw std::runtime_error("the work failed");
        });
        EXPECT_EQ(Failure, "the work failed");
        EXPECT_EQ(ReadWholeFile(Path), "BEGIN:VCALENDAR");
        EXPECT_EQ(Entries(), std::vector<std::string>{"phases.ics"});
    }
}

// SIGPIPE is ignored: into a pipe no one reads, a failure with its reason (EPIPE)
// instead of a silent death. In a child with SIGPIPE as a new process has it.
TEST_F(OutputFile, AClosedPipeIsAFailureNotADeath)
{
    for (const bool Whole : {true, false}) {
        const pid_t Child = fork();
        if (Child == 0) {
            signal(SIGPIPE, SIG_DFL);
            int Pipe[2];
            if (pipe(Pipe) != 0)
                _exit(2);
            close(Pipe[0]);
            dup2(Pipe[1], STDOUT_FILENO);
            const std::string Failure = FailureOf([&] {
                if (Whole) {
                    cli::WriteOutputFile("-", "bytes");
                } else {
                    cli::TOutputFile File("-");
                    File.Write("bytes");
                }
            });
            _exit(Failure == "cannot write to standard output: Broken pipe" ? 0 : 1);
        }
        int Status = 0;
        waitpid(Child, &Status, 0);
        EXPECT_TRUE(WIFEXITED(Status)) << "killed by signal " << WTERMSIG(Status);
        EXPECT_EQ(WEXITSTATUS(Status), 0);
    }
}

// The worker threads count the processors of the affinity mask, as nproc does: a
// thread pinned to one processor counts one.
TEST(EventStream, CountsTheProcessorsOfTheAffinityMask)
{
    cpu_set_t Saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof Saved, &Saved), 0);
    EXPECT_EQ(cli::UsableProcessors(), static_cast<unsigned>(CPU_COUNT(&Saved)));
    int First = 0;
    while (!CPU_ISSET(First, &Saved))
        ++First;
    cpu_set_t One;
    CPU_ZERO(&One);
    CPU_SET(First, &One);
    ASSERT_EQ(sched_setaffinity(0, sizeof One, &One), 0);
    EXPECT_EQ(cli::UsableProcessors(), 1u);
    ASSERT_EQ(sched_setaffinity(0, sizeof Saved, &Saved), 0);
}
