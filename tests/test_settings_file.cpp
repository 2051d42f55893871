// The window's settings file against whatever may lie at its path: FIFOs, devices,
// folders, huge files, other users' files, links, folders it may not write, garbage,
// and a HOME that is no home.
//
// The tests run as root on the build machine, where permissions stop nothing: the
// cases about them run in a child process that has become the user nobody.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <cmath>

#include "app/settings_file.h"
#include "chosen_place.h"
#include "rtl/quote.h"
#include "run_program.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using settings_file::TSettings;
using settings_store::TSetting;
constexpr TSetting ViewSetting = TSetting::View;
constexpr view_choice::TViewChoice South = view_choice::TViewChoice::South;
constexpr view_choice::TViewChoice FromPlace = view_choice::TViewChoice::FromPlace;

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

void WriteFile(const fs::path& Path, const std::string& Text)
{
    std::ofstream Out(Path, std::ios::binary);
    Out << Text;
}

std::string Read(const fs::path& Path)
{
    return ReadWholeFile(Path.string());
}

bool LeftTemporaries(const fs::path& Folder)
{
    std::error_code Ignored;
    for (const auto& Entry : fs::directory_iterator(Folder, Ignored))
        if (Entry.path().filename().string().rfind(".lunacal.conf-", 0) == 0)
            return true;
    return false;
}

// Runs Work in a child process, as the user nobody where this process is root, and
// returns what it returned. A child that hangs is killed after 20 s (SIGALRM): a test
// that would block fails instead of hanging the suite.
std::string InChild(bool AsNobody, const std::function<std::string()>& Work)
{
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return "no pipe";
    const pid_t Child = fork();
    if (Child == 0) {
        close(Pipe[0]);
        alarm(20);
        if (AsNobody && geteuid() == 0 && (setgid(NoGroup) != 0 || setuid(Nobody) != 0))
            _exit(3);
        const std::string Result = Work();
        (void)!write(Pipe[1], Result.data(), Result.size());
        _exit(0);
    }
    close(Pipe[1]);
    std::string Result;
    char Buffer[512];
    for (ssize_t Got; (Got = read(Pipe[0], Buffer, sizeof Buffer)) > 0;)
        Result.append(Buffer, static_cast<std::size_t>(Got));
    close(Pipe[0]);
    int Status = 0;
    waitpid(Child, &Status, 0);
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        return "the child ended with status " + std::to_string(Status);
    return Result;
}

// The result of Load as text: "true"/"false", then the problem after a '|'.
std::string LoadText(const std::string& Path)
{
    const settings_file::TLoaded Loaded = settings_file::Load(Path);
    return (Loaded.Settings.View == South ? "true" : "false") + std::string("|") + Loaded.Problem;
}

// An environment variable set for a test's life, and put back after.
class TVariable {
public:
    TVariable(const char* Name, const char* Value) : FName(Name)
    {
        if (const char* Old = std::getenv(Name))
            FOld = Old;
        if (Value != nullptr)
            setenv(Name, Value, 1);
        else
            unsetenv(Name);
    }
    ~TVariable()
    {
        if (FOld)
            setenv(FName.c_str(), FOld->c_str(), 1);
        else
            unsetenv(FName.c_str());
    }

private:
    std::string FName;
    std::optional<std::string> FOld;
};

class SettingsFile : public testing::Test {
protected:
    void SetUp() override
    {
        // nobody must reach into the folder.
        chmod(Folder.c_str(), 0755);
    }
    const TTempFolder Temp{"lunacal-settings"};
    const fs::path Folder = Temp.Path;
};

TEST_F(SettingsFile, ReadsOnlyASmallRegularFile)
{
    const std::string Enabled = "[view]\nsouthern-hemisphere=true\n";
    struct Case {
        const char* What;
        std::function<fs::path(const fs::path&)> Make;
        bool AsNobody;
        const char* Southern;
        const char* ProblemPart;  // "" for none
    };
    const Case Cases[] = {
        {"no file", [](const fs::path& F) { return F / "absent.conf"; }, false, "false", ""},
        {"the setting as QSettings writes it", [&](const fs::path& F) { WriteFile(F / "a.conf", Enabled); return F / "a.conf"; },
         false, "true", ""},
        {"with Windows line ends and blanks",
         [](const fs::path& F) { WriteFile(F / "b.conf", "[view]\r\n southern-hemisphere = 1 \r\n"); return F / "b.conf"; },
         false, "true", ""},
        {"a value that is no boolean",
         [](const fs::path& F) { WriteFile(F / "c.conf", "[view]\nsouthern-hemisphere=maybe\n"); return F / "c.conf"; },
         false, "false", ""},
        {"the key in another section",
         [](const fs::path& F) { WriteFile(F / "d.conf", "southern-hemisphere=true\n[General]\nsouthern-hemisphere=true\n"); return F / "d.conf"; },
         false, "false", ""},
        {"exactly 64 kB, the key last",
         [&](const fs::path& F) {
             std::string Text = "[other]\n";
             Text.append(settings_file::MaxFileSize - 8 - Enabled.size(), 'x');
             Text.push_back('\n');
             Text.append(Enabled, 0, Enabled.size() - 1);  // the last line without its end
             WriteFile(F / "e.conf", Text);
             return F / "e.conf";
         },
         false, "true", ""},
        {"a byte more than 64 kB",
         [&](const fs::path& F) { WriteFile(F / "f.conf", Enabled + std::string(settings_file::MaxFileSize + 1 - Enabled.size(), '\n')); return F / "f.conf"; },
         false, "false", "файл больше 64 КБ"},
        {"two million keys",
         [&](const fs::path& F) {
             std::string Text = Enabled + "[many]\n";
             for (int i = 0; i < 2000000; ++i)
                 Text.append("k").append(std::to_string(i)).append("=1\n");
             WriteFile(F / "g.conf", Text);
             return F / "g.conf";
         },
         false, "false", "файл больше 64 КБ"},
        {"garbage",
         [](const fs::path& F) {
             std::mt19937 Random(21);
             std::string Text(4000, '\0');
             for (char& c : Text)
                 c = static_cast<char>(Random());
             WriteFile(F / "h.conf", Text);
             return F / "h.conf";
         },
         false, "false", ""},
        {"a FIFO", [](const fs::path& F) { mkfifo((F / "fifo").c_str(), 0666); return F / "fifo"; }, false, "false",
         "это не обычный файл"},
        {"a folder", [](const fs::path& F) { fs::create_directory(F / "folder"); return F / "folder"; }, false, "false",
         "это не обычный файл"},
        {"a link to /dev/null", [](const fs::path& F) { fs::create_symlink("/dev/null", F / "null"); return F / "null"; },
         false, "false", "это не обычный файл"},
        {"a link to /dev/zero, endless", [](const fs::path& F) { fs::create_symlink("/dev/zero", F / "zero"); return F / "zero"; },
         false, "false", "это не обычный файл"},
        {"a link to a file with the setting",
         [&](const fs::path& F) { WriteFile(F / "real.conf", Enabled); fs::create_symlink(F / "real.conf", F / "link"); return F / "link"; },
         false, "true", ""},
        {"a file nobody may read, read by nobody",
         [&](const fs::path& F) {
             WriteFile(F / "closed.conf", Enabled);
             chown((F / "closed.conf").c_str(), Nobody, NoGroup);
             chmod((F / "closed.conf").c_str(), 0);
             return F / "closed.conf";
         },
         true, "false", "нет доступа"},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.What);
        const fs::path Path = c.Make(Folder);
        const std::string Got = InChild(c.AsNobody, [&] { return LoadText(Path.string()); });
        const std::size_t Bar = Got.find('|');
        ASSERT_NE(Bar, std::string::npos) << Got;
        EXPECT_EQ(Got.substr(0, Bar), c.Southern);
        const std::string Problem = Got.substr(Bar + 1);
        if (*c.ProblemPart == '\0') {
            EXPECT_TRUE(Problem.empty()) << Problem;
        } else {
            EXPECT_NE(Problem.find(c.ProblemPart), std::string::npos) << Problem;
        }
        EXPECT_EQ(Problem.find('\n'), std::string::npos) << Problem;
    }
}

TEST_F(SettingsFile, WritesOnlyIntoThisUsersRegularFile)
{
    struct Case {
        const char* What;
        std::function<fs::path(const fs::path&)> Make;  // the path to save to
        bool AsNobody;
        bool Saved;
        const char* ProblemPart;
        std::function<void(const fs::path&)> Afterwards;
    };
    const Case Cases[] = {
        {"a new file in folders that are not there yet",
         [](const fs::path& F) { return F / "new" / "Lunacal" / "lunacal.conf"; }, false, true, "",
         [](const fs::path& P) { EXPECT_EQ(Read(P), "[view]\nsouthern-hemisphere=true\n"); }},
        {"the other lines and sections kept, the value replaced",
         [](const fs::path& F) {
             WriteFile(F / "kept.conf", "; a comment\n[General]\nfoo=bar\n\n[view]\nsouthern-hemisphere=false\nzoom=2\n\n[place]\nlat=55.75\n");
             chmod((F / "kept.conf").c_str(), 0640);
             return F / "kept.conf";
         },
         false, true, "",
         [](const fs::path& P) {
             EXPECT_EQ(Read(P), "; a comment\n[General]\nfoo=bar\n\n[view]\nsouthern-hemisphere=true\nzoom=2\n\n[place]\nlat=55.75\n");
             EXPECT_EQ(fs::status(P).permissions(), fs::perms(0640));
         }},
        {"a section of its own added after garbage",
         [](const fs::path& F) { WriteFile(F / "garbage.conf", "\x01\x02 not ini\n=\n[\n"); return F / "garbage.conf"; },
         false, true, "",
         [](const fs::path& P) { EXPECT_EQ(Read(P), "\x01\x02 not ini\n=\n[\n\n[view]\nsouthern-hemisphere=true\n"); }},
        {"a link to this user's file: the file replaced, the link kept",
         [](const fs::path& F) {
             fs::create_directory(F / "dotfiles");
             WriteFile(F / "dotfiles" / "lunacal.conf", "[view]\nsouthern-hemisphere=false\n");
             fs::create_symlink(F / "dotfiles" / "lunacal.conf", F / "linked.conf");
             return F / "linked.conf";
         },
         false, true, "",
         [](const fs::path& P) {
             EXPECT_TRUE(fs::is_symlink(P));
             EXPECT_EQ(Read(P.parent_path() / "dotfiles" / "lunacal.conf"), "[view]\nsouthern-hemisphere=true\n");
             EXPECT_FALSE(LeftTemporaries(P.parent_path() / "dotfiles"));
         }},
        {"a link to /dev/null", [](const fs::path& F) { fs::create_symlink("/dev/null", F / "null"); return F / "null"; },
         false, false, "это символическая ссылка не на обычный файл",
         [](const fs::path&) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
        {"a link to another user's file",
         [](const fs::path& F) {
             // As root, a file given to nobody; as anyone else, one of root's.
             fs::path Theirs = "/etc/passwd";
             if (geteuid() == 0) {
                 Theirs = F / "theirs.conf";
                 WriteFile(Theirs, "[view]\nsouthern-hemisphere=false\n");
                 chmod(Theirs.c_str(), 0600);
                 chown(Theirs.c_str(), Nobody, NoGroup);
             }
             fs::create_symlink(Theirs, F / "trap.conf");
             return F / "trap.conf";
         },
         false, false, "файл принадлежит другому пользователю",
         [](const fs::path& P) {
             const fs::path Theirs = fs::read_symlink(P);
             struct stat Info {};
             ASSERT_EQ(stat(Theirs.c_str(), &Info), 0);
             EXPECT_NE(Info.st_uid, geteuid());
             if (Theirs != "/etc/passwd") {
                 EXPECT_EQ(Read(Theirs), "[view]\nsouthern-hemisphere=false\n");
             }
         }},
        {"a link to nothing", [](const fs::path& F) { fs::create_symlink(F / "nothing", F / "dangling.conf"); return F / "dangling.conf"; },
         false, false, "это символическая ссылка в никуда",
         [](const fs::path& P) { EXPECT_FALSE(fs::exists(P.parent_path() / "nothing")); }},
        {"a FIFO", [](const fs::path& F) { mkfifo((F / "fifo").c_str(), 0666); return F / "fifo"; }, false, false,
         "это не обычный файл", [](const fs::path& P) { EXPECT_TRUE(fs::is_fifo(P)); }},
        {"a folder", [](const fs::path& F) { fs::create_directory(F / "folder"); return F / "folder"; }, false, false,
         "это папка", [](const fs::path& P) { EXPECT_TRUE(fs::is_directory(P)); }},
        {"a file too large to keep",
         [](const fs::path& F) { WriteFile(F / "big.conf", std::string(settings_file::MaxFileSize + 1, 'x')); return F / "big.conf"; },
         false, false, "файл больше 64 КБ",
         [](const fs::path& P) { EXPECT_EQ(fs::file_size(P), settings_file::MaxFileSize + 1); }},
        {"a folder nobody may write, by nobody",
         [](const fs::path& F) {
             fs::create_directory(F / "readonly");
             WriteFile(F / "readonly" / "lunacal.conf", "[view]\nsouthern-hemisphere=false\n");
             chown((F / "readonly").c_str(), Nobody, NoGroup);
             chown((F / "readonly" / "lunacal.conf").c_str(), Nobody, NoGroup);
             chmod((F / "readonly").c_str(), 0555);
             return F / "readonly" / "lunacal.conf";
         },
         true, false, "нет доступа",
         [](const fs::path& P) { EXPECT_EQ(Read(P), "[view]\nsouthern-hemisphere=false\n"); }},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.What);
        const fs::path Path = c.Make(Folder);
        const std::string Problem =
            InChild(c.AsNobody, [&] { return settings_file::Save(Path.string(), TSettings{South}, ViewSetting); });
        if (c.Saved) {
            EXPECT_TRUE(Problem.empty()) << Problem;
            EXPECT_TRUE(settings_file::Load(Path.string()).Settings.View == South);
        } else {
            // The path, then the reason, all of it in Russian (the window's message).
            const std::string Named = rtl::QuoteArgument(Path.string()) + ": ";
            ASSERT_EQ(Problem.rfind(Named, 0), 0u) << Problem;
            EXPECT_NE(Problem.find(c.ProblemPart), std::string::npos) << Problem;
            EXPECT_EQ(Problem.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", Named.size()),
                      std::string::npos)
                << Problem;
            EXPECT_EQ(Problem.find('\n'), std::string::npos) << Problem;
        }
        c.Afterwards(Path);
        EXPECT_FALSE(LeftTemporaries(Path.parent_path()));
    }
}

TEST_F(SettingsFile, SavedAndReadBack)
{
    const std::string Path = (Folder / "Lunacal" / "lunacal.conf").string();
    for (const bool On : {true, false, true}) {
        ASSERT_EQ(settings_file::Save(Path, TSettings{On ? South : FromPlace}, ViewSetting), "");
        EXPECT_EQ(settings_file::Load(Path).Settings.View == South, On);
    }
    EXPECT_EQ(Read(Path), "[view]\nsouthern-hemisphere=true\n");
}

// The place chosen, with every character a name may have that an INI line would read
// otherwise, saved and read back to the bit; back to the zone's city, its keys go and
// the other lines stay.
TEST_F(SettingsFile, APlaceSavedAndReadBack)
{
    const std::string Path = (Folder / "Lunacal" / "lunacal.conf").string();
    fs::create_directories(Folder / "Lunacal");
    WriteFile(Path, "; the user's own\n[other]\nkey=value\n");
    ASSERT_EQ(settings_file::Save(Path, TSettings{South}, ViewSetting), "");
    struct Case {
        const char* Name;
        const char* Coordinates;
        const char* Zone;
    };
    const Case Cases[] = {
        {"Москва", "55.755833,37.617778", "Europe/Moscow"},
        {"Санкт-Петербург", "59.9386,30.3141,5", "Europe/Moscow"},
        {"55,7558° с. ш., 37,6173° в. д.", "55.7558,37.6173,150", ""},
        {" \"Кавычки\" ; = # \\ ", "-33.8678,151.2073,-430.5", "Australia/Sydney"},
        {"Лонгйир", "78.2232,15.6267", "Arctic/Longyearbyen"},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Name);
        places::TPlace Place = places::ParseCoordinates(c.Coordinates);
        Place.Name = c.Name;
        Place.Zone = c.Zone;
        ASSERT_EQ(settings_file::Save(Path, TSettings{FromPlace, Place}, TSetting::Place), "");
        const TSettings Read = settings_file::Load(Path).Settings;
        EXPECT_EQ(Read.View, South);
        ASSERT_TRUE(Read.Place.has_value()) << ReadWholeFile(Path);
        EXPECT_EQ(Read.Place->Name, c.Name);
        EXPECT_EQ(Read.Place->Zone, c.Zone);
        EXPECT_EQ(Read.Place->Latitude, Place.Latitude);
        EXPECT_EQ(Read.Place->Longitude, Place.Longitude);
        EXPECT_EQ(Read.Place->Height, Place.Height);
        if (std::string(c.Zone) == "Australia/Sydney") {
            EXPECT_NE(ReadWholeFile(Path).find("[place]\nname=\" \\\"Кавычки\\\" ; = # \\\\ \"\nlatitude=-33.8678\n"),
                      std::string::npos)
                << ReadWholeFile(Path);
        }
    }
    ASSERT_EQ(settings_file::Save(Path, TSettings{FromPlace, std::nullopt}, TSetting::Place), "");
    EXPECT_FALSE(settings_file::Load(Path).Settings.Place.has_value());
    EXPECT_EQ(Read(Path), "; the user's own\n[other]\nkey=value\n\n[view]\nsouthern-hemisphere=true\n\n[place]\n");
}

// A place that is not what the program writes is the time zone's: the window never
// takes half a place or a number out of its range.
TEST_F(SettingsFile, APlaceThatIsNotOneIsTheDefault)
{
    const std::string Good = "name=Москва\nlatitude=55.7558\nlongitude=37.6173\nheight=150\nzone=Europe/Moscow\n";
    ASSERT_TRUE(settings_file::ParseSettings("[place]\n" + Good).Place.has_value());
    const std::string Bad[] = {
        "name=Москва\nlatitude=55.7558\nlongitude=37.6173\nheight=150\n",  // no zone key
        "name=\nlatitude=55.7558\nlongitude=37.6173\nheight=150\nzone=\n",
        "name=Москва\nlatitude=91\nlongitude=37.6173\nheight=150\nzone=\n",
        "name=Москва\nlatitude=55.7558\nlongitude=-180.5\nheight=150\nzone=\n",
        "name=Москва\nlatitude=55.7558\nlongitude=37.6173\nheight=9001\nzone=\n",
        "name=Москва\nlatitude=55,7558\nlongitude=37.6173\nheight=150\nzone=\n",
        "name=Москва\nlatitude=5.5e1\nlongitude=37.6173\nheight=150\nzone=\n",
        "name=Москва\nlatitude=nan\nlongitude=37.6173\nheight=150\nzone=\n",
        "name=Москва\nlatitude=55°45′N\nlongitude=37.6173\nheight=150\nzone=\n",
        "name=Моск\xD0\nlatitude=55.7558\nlongitude=37.6173\nheight=150\nzone=\n",  // not UTF-8
        "name=Мо\x01сква\nlatitude=55.7558\nlongitude=37.6173\nheight=150\nzone=\n",
        "name=Москва\nlatitude=55.7558\nlongitude=37.6173\nheight=150\nzone=../../etc/passwd\x7f\n",
        "name=Москва\nlatitude=55.7558\nlongitude=37.6173\nheight=150\nzone=Europe/Moscow;rm\n",
        "name=" + std::string(201, 'a') + "\nlatitude=55.7558\nlongitude=37.6173\nheight=150\nzone=\n",
    };
    for (const std::string& Text : Bad) {
        const TSettings Settings = settings_file::ParseSettings("[view]\nsouthern-hemisphere=true\n[place]\n" + Text);
        EXPECT_FALSE(Settings.Place.has_value()) << Text;
        EXPECT_EQ(Settings.View, South) << "the other settings are read: " << Text;
    }
    // Keys of another section are not the place's.
    EXPECT_FALSE(settings_file::ParseSettings("[view]\n" + Good).Place.has_value());
    // Random bytes: no crash, and a place only if all of it is one.
    std::mt19937 Random(19);
    for (int i = 0; i < 2000; ++i) {
        std::string Text = "[place]\n" + Good;
        for (int k = 0; k < 4; ++k)
            Text[8 + Random() % (Text.size() - 8)] = static_cast<char>(Random() % 256);
        const TSettings Settings = settings_file::ParseSettings(Text);
        if (Settings.Place) {
            EXPECT_GE(Settings.Place->Latitude, -90);
            EXPECT_LE(Settings.Place->Latitude, 90);
            EXPECT_LE(std::fabs(Settings.Place->Longitude), 180);
        }
    }
}

TEST_F(SettingsFile, TheLocationFromHomeAndXdgConfigHome)
{
    WriteFile(Folder / "plain-file", "");
    const std::string Home = Folder.string();
    struct Case {
        const char* Home;         // nullptr: unset
        const char* ConfigHome;   // nullptr: unset
        std::string Path;         // "" for none
        const char* ProblemPart;
    };
    const std::string InFile = Home + "/plain-file";
    const Case Cases[] = {
        {Home.c_str(), nullptr, Home + "/.config/Lunacal/lunacal.conf", ""},
        {Home.c_str(), "/xdg/config", "/xdg/config/Lunacal/lunacal.conf", ""},
        {nullptr, "/xdg/config", "/xdg/config/Lunacal/lunacal.conf", ""},
        {Home.c_str(), "relative/config", Home + "/.config/Lunacal/lunacal.conf", ""},  // not absolute: ignored
        {Home.c_str(), "", Home + "/.config/Lunacal/lunacal.conf", ""},
        {nullptr, nullptr, "", "не задана переменная HOME"},
        {"", nullptr, "", "не задана переменная HOME"},
        {"relative/home", nullptr, "", "— не абсолютный путь"},
        {InFile.c_str(), nullptr, "", "— не папка"},
        {"/nonexistent-home", nullptr, "", "— не папка"},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::string("HOME=") + (c.Home ? c.Home : "(unset)") + " XDG_CONFIG_HOME=" +
                     (c.ConfigHome ? c.ConfigHome : "(unset)"));
        const TVariable HomeVariable("HOME", c.Home);
        const TVariable ConfigVariable("XDG_CONFIG_HOME", c.ConfigHome);
        const settings_file::TLocation Location = settings_file::DefaultLocation();
        EXPECT_EQ(Location.Path, c.Path);
        if (c.Path.empty()) {
            EXPECT_NE(Location.Problem.find(c.ProblemPart), std::string::npos) << Location.Problem;
            EXPECT_EQ(settings_file::SaveDefault(TSettings{South}, ViewSetting), Location.Problem);
            EXPECT_NE(settings_file::LoadDefault().Settings.View, South);
        } else {
            EXPECT_TRUE(Location.Problem.empty()) << Location.Problem;
        }
    }
}

TEST_F(SettingsFile, WithoutAHomeNothingIsWrittenAtTheRoot)
{
    const bool There = fs::exists("/.config/Lunacal/lunacal.conf");
    const TVariable HomeVariable("HOME", nullptr);
    const TVariable ConfigVariable("XDG_CONFIG_HOME", nullptr);
    EXPECT_NE(settings_file::SaveDefault(TSettings{South}, ViewSetting), "");
    EXPECT_EQ(fs::exists("/.config/Lunacal/lunacal.conf"), There);
}

// A place block the user typed as lunacal-cli place takes it ("+55.75") is read; one
// the program does not read is never removed by a save that does not choose a place
// (the southern view toggled), the name with it; and a CRLF file stays CRLF.
TEST_F(SettingsFile, LinesNotUnderstoodAreKept)
{
    const std::string Path = (Folder / "Lunacal" / "lunacal.conf").string();
    fs::create_directories(Folder / "Lunacal");
    const std::string Typed = "[place]\nname=Мой дом\nlatitude=+55.75\nlongitude=+37.62\nheight=+150\nzone=Europe/Moscow\n";
    const TSettings Parsed = settings_file::ParseSettings(Typed);
    ASSERT_TRUE(Parsed.Place.has_value());
    EXPECT_EQ(Parsed.Place->Name, "Мой дом");
    EXPECT_EQ(Parsed.Place->Latitude, places::ParseCoordinates("55.75,37.62").Latitude);

    // Not read (a newer program's latitude): kept by every save without a place.
    const std::string Unread = "[place]\r\nname=Мой дом\r\nlatitude=55°45′N\r\nlongitude=37.62\r\nheight=0\r\nzone=Europe/Moscow\r\n";
    WriteFile(Path, Unread);
    ASSERT_FALSE(settings_file::Load(Path).Settings.Place.has_value());
    for (const bool On : {true, false})
        ASSERT_EQ(settings_file::Save(Path, TSettings{On ? South : FromPlace}, ViewSetting), "");
    EXPECT_EQ(Read(Path), Unread + "\r\n[view]\r\nsouthern-hemisphere=false\r\n");
    // Nor by going back to the zone's city, which it is to this program already.
    ASSERT_EQ(settings_file::Save(Path, TSettings{}, TSetting::Place), "");
    EXPECT_EQ(Read(Path), Unread + "\r\n[view]\r\nsouthern-hemisphere=false\r\n");

    // A place the program reads is removed by going back to the zone's city; the CRLF
    // lines stay CRLF, the new ones too, and a last line without an end gets the file's.
    WriteFile(Path, "; mine\r\n[place]\r\nname=Дом\r\nlatitude=+55.75\r\nlongitude=37.62\r\nheight=0\r\nzone=\r\n[other]\r\nk=v");
    ASSERT_EQ(settings_file::Save(Path, TSettings{South}, TSetting::Place), "");
    ASSERT_EQ(settings_file::Save(Path, TSettings{South}, ViewSetting), "");
    EXPECT_EQ(Read(Path), "; mine\r\n[place]\r\n[other]\r\nk=v\r\n\r\n[view]\r\nsouthern-hemisphere=true\r\n");
    // A file of LF lines gets LF lines.
    WriteFile(Path, "[view]\nsouthern-hemisphere=false\n");
    ASSERT_EQ(settings_file::Save(Path, TSettings{South}, ViewSetting), "");
    EXPECT_EQ(Read(Path), "[view]\nsouthern-hemisphere=true\n");
}

// The INI text's edits by section: a key of the same name in another section is never
// removed or set, and an empty section's header is the one a new key goes under (the
// code was already right here; the cases close the holes).
TEST_F(SettingsFile, TheIniEditsKeepToTheirSection)
{
    settings_file::TIniText Ini("[other]\nname=x\n[place]\nname=y\n[more]\nname=z\n");
    Ini.RemoveValue("place", "name");
    EXPECT_EQ(Ini.Text(), "[other]\nname=x\n[place]\n[more]\nname=z\n");
    Ini.SetValue("place", "name", "w");
    EXPECT_EQ(Ini.Text(), "[other]\nname=x\n[place]\nname=w\n[more]\nname=z\n");
    settings_file::TIniText Empty("[view]\n\n[other]\nk=v\n");
    Empty.SetValue("view", "southern-hemisphere", "true");
    EXPECT_EQ(Empty.Text(), "[view]\nsouthern-hemisphere=true\n\n[other]\nk=v\n");
    settings_file::TIniText Last("k=v\n[view]");
    Last.SetValue("view", "southern-hemisphere", "true");
    EXPECT_EQ(Last.Text(), "k=v\n[view]\nsouthern-hemisphere=true\n");
    // Before any header the keys are [General]'s.
    settings_file::TIniText General("name=x\n[place]\nname=y\n");
    General.RemoveValue("place", "name");
    EXPECT_EQ(General.Text(), "name=x\n[place]\n");
}

// A new file is this user's alone whatever the umask; a replaced one keeps its mode.
TEST_F(SettingsFile, ANewFileIsPrivate)
{
    const std::string Path = (Folder / "Lunacal" / "lunacal.conf").string();
    const mode_t Old = umask(0);
    ASSERT_EQ(settings_file::Save(Path, TSettings{South}, ViewSetting), "");
    umask(Old);
    struct stat Info {};
    ASSERT_EQ(stat(Path.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 07777, 0600u);
    chmod(Path.c_str(), 0640);
    ASSERT_EQ(settings_file::Save(Path, TSettings{FromPlace}, ViewSetting), "");
    ASSERT_EQ(stat(Path.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 07777, 0640u);
}

// Root (these tests' user) with another user's HOME or XDG_CONFIG_HOME writes nothing
// there, and says so in one line.
TEST_F(SettingsFile, NothingIntoAnotherUsersHome)
{
    const uid_t Other = geteuid() == 0 ? Nobody : 0;
    const fs::path Home = Folder / "home";
    fs::create_directories(Home / "config");
    if (geteuid() == 0) {
        ASSERT_EQ(chown(Home.c_str(), Other, NoGroup), 0);
        ASSERT_EQ(chown((Home / "config").c_str(), Other, NoGroup), 0);
    }
    for (const bool ByXdg : {false, true}) {
        SCOPED_TRACE(ByXdg ? "XDG_CONFIG_HOME" : "HOME");
        const TVariable HomeVariable("HOME", ByXdg ? Folder.c_str() : Home.c_str());
        const TVariable ConfigVariable("XDG_CONFIG_HOME", ByXdg ? (Home / "config").c_str() : nullptr);
        const settings_file::TLocation Location = settings_file::DefaultLocation();
        EXPECT_EQ(Location.Path, "");
        EXPECT_NE(Location.Problem.find("принадлежит другому пользователю"), std::string::npos) << Location.Problem;
        EXPECT_EQ(Location.Problem.find('\n'), std::string::npos);
        EXPECT_NE(settings_file::SaveDefault(TSettings{South}, ViewSetting), "");
        EXPECT_EQ(settings_file::LoadDefault().Problem, Location.Problem);
    }
    EXPECT_FALSE(fs::exists(Home / ".config"));
    EXPECT_FALSE(fs::exists(Home / "config" / "Lunacal"));
}

// A save writes its one setting into the file as it is on disk, and nothing else: what
// another window saved meanwhile stays, a value the program does not read stays as it
// was typed, and a file that holds the setting already is not written at all (its
// inode stays).
TEST_F(SettingsFile, ASaveWritesOnlyItsSetting)
{
    const std::string Path = (Folder / "Lunacal" / "lunacal.conf").string();
    fs::create_directories(Folder / "Lunacal");
    const places::TPlace Tokyo = TokyoChosen();
    const std::string TypedPlace =
        "[place]\nname=Дом\nlatitude=+55.75\nlongitude=37.620\nheight=0\nzone=Europe/Moscow\n";
    struct Case {
        const char* What;
        std::string Before;
        TSettings Settings;  // the saving window's, whatever it read
        TSetting Which;
        std::string After;   // "": Before, the file not written
    };
    const Case Cases[] = {
        {"another window's southern view stays when a place is chosen",
         "[view]\nsouthern-hemisphere=true\n", TSettings{FromPlace, Tokyo}, TSetting::Place,
         "[view]\nsouthern-hemisphere=true\n\n[place]\nname=Токио\nlatitude=35.6895\nlongitude=139.6917\nheight=40\n"
         "zone=Asia/Tokyo\n"},
        {"a value the program does not read stays when a place is chosen",
         "[view]\nsouthern-hemisphere=yes\n", TSettings{FromPlace, Tokyo}, TSetting::Place,
         "[view]\nsouthern-hemisphere=yes\n\n[place]\nname=Токио\nlatitude=35.6895\nlongitude=139.6917\nheight=40\n"
         "zone=Asia/Tokyo\n"},
        {"the place's lines stay byte for byte when the view changes",
         TypedPlace, TSettings{South}, ViewSetting, TypedPlace + "\n[view]\nsouthern-hemisphere=true\n"},
        {"another window's place stays when the view changes",
         TypedPlace + "[view]\nsouthern-hemisphere=true\n", TSettings{FromPlace}, ViewSetting,
         TypedPlace + "[view]\nsouthern-hemisphere=false\n"},
        {"the view held already, otherwise spelt", "[view]\nsouthern-hemisphere = 1\n", TSettings{South}, ViewSetting, ""},
        {"the place held already, otherwise spelt", TypedPlace,
         TSettings{FromPlace, settings_file::ParseSettings(TypedPlace).Place}, TSetting::Place, ""},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.What);
        WriteFile(Path, c.Before);
        struct stat Before {}, After {};
        ASSERT_EQ(stat(Path.c_str(), &Before), 0);
        ASSERT_EQ(settings_file::Save(Path, c.Settings, c.Which), "");
        EXPECT_EQ(Read(Path), c.After.empty() ? c.Before : c.After);
        ASSERT_EQ(stat(Path.c_str(), &After), 0);
        EXPECT_EQ(After.st_ino == Before.st_ino, c.After.empty()) << "written only where it changes";
        fs::remove(Path);
    }
}

// No save makes the file larger than the program reads: a Tokyo chosen into a file of
// 65,509 bytes is refused, the file as it was; a text of exactly 64 kB is written and
// read back.
TEST_F(SettingsFile, ASaveNeverWritesAFileTooLargeToReadBack)
{
    const std::string Path = (Folder / "Lunacal" / "lunacal.conf").string();
    fs::create_directories(Folder / "Lunacal");
    const places::TPlace Tokyo = TokyoChosen();
    const std::string Head = "[view]\nsouthern-hemisphere=true\n[notes]\nk=";
    const std::string Big = Head + std::string(65509 - Head.size() - 1, 'x') + "\n";
    ASSERT_EQ(Big.size(), 65509u);
    WriteFile(Path, Big);
    const std::string Problem = settings_file::Save(Path, TSettings{South, Tokyo}, TSetting::Place);
    EXPECT_EQ(Problem, rtl::QuoteArgument(Path) + ": файл стал бы больше 64 КБ, а такой программа не читает");
    EXPECT_EQ(Read(Path), Big);
    EXPECT_FALSE(LeftTemporaries(Folder / "Lunacal"));
    EXPECT_EQ(settings_file::Load(Path).Settings.View, South);

    // To the byte: the section the save adds makes the file exactly MaxFileSize.
    const std::string Added = "\n[view]\nsouthern-hemisphere=true\n";
    const std::string Fill = "[notes]\nk=" + std::string(settings_file::MaxFileSize - Added.size() - 11, 'x') + "\n";
    WriteFile(Path, Fill);
    ASSERT_EQ(settings_file::Save(Path, TSettings{FromPlace}, ViewSetting), "") << "already held: nothing written";
    ASSERT_EQ(settings_file::Save(Path, TSettings{South}, ViewSetting), "");
    EXPECT_EQ(Read(Path), Fill + Added);
    EXPECT_EQ(fs::file_size(Path), settings_file::MaxFileSize);
    EXPECT_EQ(settings_file::Load(Path).Settings.View, South);
    EXPECT_NE(settings_file::Save(Path, TSettings{South, Tokyo}, TSetting::Place), "");
}

// A file its owner may not write (mode 0444) is the user's wish: nothing is written,
// the save says so, the file and its mode stay.
TEST_F(SettingsFile, AReadOnlyFileIsKept)
{
    const std::string Path = (Folder / "Lunacal" / "lunacal.conf").string();
    fs::create_directories(Folder / "Lunacal");
    WriteFile(Path, "[view]\nsouthern-hemisphere=false\n");
    chmod(Path.c_str(), 0444);
    for (const bool AsNobody : {false, true}) {
        SCOPED_TRACE(AsNobody ? "nobody's file, by nobody" : "this user's file");
        if (AsNobody) {
            chown((Folder / "Lunacal").c_str(), Nobody, NoGroup);
            chown(Path.c_str(), Nobody, NoGroup);
        }
        const std::string Problem =
            InChild(AsNobody, [&] { return settings_file::Save(Path, TSettings{South}, ViewSetting); });
        EXPECT_EQ(Problem, rtl::QuoteArgument(Path) + ": файл только для чтения");
        EXPECT_EQ(Read(Path), "[view]\nsouthern-hemisphere=false\n");
        EXPECT_EQ(fs::status(Path).permissions(), fs::perms(0444));
        EXPECT_FALSE(LeftTemporaries(Folder / "Lunacal"));
    }
}

}  // namespace

// The view's choice: an older file's "false" (which every save wrote) is the view as
// seen from the place, its "true" the south; "moon" wins where it is there; the north is
// saved as "false" with "moon=north", which a later choice removes.
TEST_F(SettingsFile, TheViewsChoiceAndTheOlderKey)
{
    using view_choice::TViewChoice;
    const struct {
        const char* Text;
        TViewChoice View;
    } Cases[] = {
        {"", TViewChoice::FromPlace},
        {"[view]\nsouthern-hemisphere=false\n", TViewChoice::FromPlace},
        {"[view]\nsouthern-hemisphere=true\n", TViewChoice::South},
        {"[view]\nsouthern-hemisphere=false\nmoon=north\n", TViewChoice::North},
        {"[view]\nsouthern-hemisphere=true\nmoon=place\n", TViewChoice::FromPlace},
        {"[view]\nmoon=south\n", TViewChoice::South},
        {"[view]\nsouthern-hemisphere=true\nmoon=sideways\n", TViewChoice::South},
        {"[other]\nmoon=north\n", TViewChoice::FromPlace},
    };
    for (const auto& c : Cases)
        EXPECT_EQ(settings_file::ParseSettings(c.Text).View, c.View) << c.Text;

    const std::string Path = (Folder / "view.conf").string();
    ASSERT_EQ(settings_file::Save(Path, TSettings{TViewChoice::North}, ViewSetting), "");
    EXPECT_EQ(Read(Path), "[view]\nsouthern-hemisphere=false\nmoon=north\n");
    EXPECT_EQ(settings_file::Load(Path).Settings.View, TViewChoice::North);
    ASSERT_EQ(settings_file::Save(Path, TSettings{TViewChoice::FromPlace}, ViewSetting), "");
    EXPECT_EQ(Read(Path), "[view]\nsouthern-hemisphere=false\n");
    EXPECT_EQ(settings_file::Load(Path).Settings.View, TViewChoice::FromPlace);
}
