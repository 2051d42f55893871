#include "app/settings_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "app/core/place_setting.h"
#include "rtl/quote.h"
#include "rtl/posix_write.h"

namespace settings_file {

namespace {

constexpr std::string_view SouthernSection = "view";
constexpr std::string_view SouthernKey = "southern-hemisphere";
constexpr std::string_view ViewKey = "moon";
constexpr std::string_view PlaceSection = "place";
constexpr std::string_view PlaceKeys[] = {"name", "latitude", "longitude", "height", "zone"};  // as ChangeOf's

std::string_view Trimmed(std::string_view Text)
{
    const std::size_t First = Text.find_first_not_of(" \t\r");
    if (First == std::string_view::npos)
        return {};
    const std::size_t Last = Text.find_last_not_of(" \t\r");
    return Text.substr(First, Last - First + 1);
}

// "[name]" gives name; anything else false.
bool SectionOf(std::string_view Line, std::string_view& Name)
{
    const std::string_view Text = Trimmed(Line);
    if (Text.size() < 2 || Text.front() != '[' || Text.back() != ']')
        return false;
    Name = Text.substr(1, Text.size() - 2);
    return true;
}

// "key=value" gives both, trimmed; comments (';' or '#') and other lines false.
bool KeyOf(std::string_view Line, std::string_view& Key, std::string_view& Value)
{
    const std::string_view Text = Trimmed(Line);
    if (Text.empty() || Text.front() == ';' || Text.front() == '#')
        return false;
    const std::size_t Equals = Text.find('=');
    if (Equals == std::string_view::npos)
        return false;
    Key = Trimmed(Text.substr(0, Equals));
    Value = Trimmed(Text.substr(Equals + 1));
    return true;
}

// The system's reason in Russian, as the window says it (strerror's texts are the C
// locale's English): those a read, a write, a rename or a folder made can give.
std::string Reason(int Error)
{
    switch (Error) {
    case EACCES:
    case EPERM: return "нет доступа";
    case EROFS: return "файловая система только для чтения";
    case ENOSPC: return "на диске нет места";
    case EDQUOT: return "исчерпана дисковая квота";
    case EFBIG: return "превышен предел размера файлов";
    case EIO: return "ошибка ввода-вывода";
    case ENOENT: return "нет такого файла или папки";
    case ENOTDIR: return "часть пути — не папка";
    case EISDIR: return "это папка";
    case ENAMETOOLONG: return "слишком длинное имя";
    case ELOOP: return "слишком много символических ссылок";
    case EMFILE:
    case ENFILE: return "открыто слишком много файлов";
    case ENOMEM: return "не хватило памяти";
    case EBUSY:
    case ETXTBSY: return "файл занят";
    case EXDEV: return "файл на другой файловой системе";
    case EMLINK: return "слишком много ссылок";
    case EINTR: return "прервано сигналом";
    case EAGAIN: return "ресурс временно недоступен";
    case ENXIO:
    case ENODEV: return "нет такого устройства";
    case EEXIST: return "файл уже есть";
    case EOVERFLOW: return "файл слишком велик";
    default: return "системная ошибка " + std::to_string(Error);
    }
}

std::string CannotSave(const std::string& Path, const std::string& Why)
{
    return rtl::QuoteArgument(Path) + ": " + Why;
}

// Why a save was refused because the file changed under it: tried again.
constexpr std::string_view ChangedWhileRead = "файл изменился, пока его читали";
constexpr std::string_view ChangedWhileWritten = "файл изменился, пока его записывали";

std::string FolderOf(const std::string& Path)
{
    const std::size_t Slash = Path.find_last_of('/');
    if (Slash == std::string::npos)
        return ".";
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

// What reading a file found.
enum class TRead { Ok, Absent, NotRegular, TooLarge, Failed };

// Reads the regular file at Path whole, at most MaxFileSize bytes. O_NONBLOCK: opening
// a FIFO returns at once (and it is refused as not regular), and so does a device that
// would wait for a carrier. Where Expected is given, the file must be that one (its
// device and inode), so that what is kept is what will be replaced.
TRead ReadRegular(const std::string& Path, std::string& Text, int& Error, const struct stat* Expected = nullptr)
{
    Text.clear();
    const int Fd = open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) {
        Error = errno;
        return errno == ENOENT ? TRead::Absent : TRead::Failed;
    }
    struct stat Opened {};
    TRead Result = TRead::Ok;
    if (fstat(Fd, &Opened) != 0) {
        Error = errno;
        Result = TRead::Failed;
    } else if (!S_ISREG(Opened.st_mode) ||
               (Expected != nullptr && (Opened.st_dev != Expected->st_dev || Opened.st_ino != Expected->st_ino))) {
        Result = TRead::NotRegular;
    } else if (static_cast<unsigned long long>(Opened.st_size) > MaxFileSize) {
        Result = TRead::TooLarge;
    } else {
        // One byte more than allowed tells a file that grew meanwhile.
        char Buffer[4096];
        while (Result == TRead::Ok) {
            const ssize_t Got = read(Fd, Buffer, sizeof Buffer);
            if (Got < 0 && errno == EINTR)
                continue;
            if (Got < 0) {
                Error = errno;
                Result = TRead::Failed;
            } else if (Got == 0) {
                break;
            } else if (Text.size() + static_cast<std::size_t>(Got) > MaxFileSize) {
                Result = TRead::TooLarge;
            } else {
                Text.append(Buffer, static_cast<std::size_t>(Got));
            }
        }
    }
    close(Fd);
    if (Result != TRead::Ok)
        Text.clear();
    return Result;
}

std::string ReadProblem(TRead Read, int Error)
{
    switch (Read) {
    case TRead::NotRegular:
        return "это не обычный файл";
    case TRead::TooLarge:
        return "файл больше " + std::to_string(MaxFileSize / 1024) + " КБ";
    case TRead::Failed:
        return Reason(Error);
    default:
        return {};
    }
}

// Makes the folder and those above it that are missing (0777 less the umask, as any
// program's), and checks that it is a folder.
int MakeFolders(const std::string& Folder)
{
    for (std::size_t Slash = Folder.find('/', 1);; Slash = Folder.find('/', Slash + 1)) {
        const std::string Part = Folder.substr(0, Slash);
        if (mkdir(Part.c_str(), 0777) != 0 && errno != EEXIST)
            return errno;
        if (Slash == std::string::npos)
            break;
    }
    struct stat Info {};
    if (stat(Folder.c_str(), &Info) != 0)
        return errno;
    return S_ISDIR(Info.st_mode) ? 0 : ENOTDIR;
}

using rtl::WriteAll;

// A new file beside the target, removed unless it was renamed into place.
class TTemporary {
public:
    explicit TTemporary(const std::string& Folder, mode_t Mode)
    {
        timespec Now{};
        clock_gettime(CLOCK_REALTIME, &Now);
        unsigned long long Seed = static_cast<unsigned long long>(Now.tv_nsec) ^
                                  static_cast<unsigned long long>(getpid()) << 32;
        for (int Attempt = 0; Attempt < 100 && FFd < 0; ++Attempt) {
            constexpr char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
            std::string Name = Folder + "/.lunacal.conf-";
            for (int i = 0; i < 8; ++i, Seed = Seed * 6364136223846793005ull + 1442695040888963407ull)
                Name += Digits[(Seed >> 33) % 36];
            FFd = open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, Mode);
            FError = errno;
            if (FFd >= 0)
                FName = Name;
            else if (errno != EEXIST)
                break;
        }
    }
    TTemporary(const TTemporary&) = delete;
    TTemporary& operator=(const TTemporary&) = delete;
    ~TTemporary()
    {
        if (FFd >= 0)
            close(FFd);
        if (!FName.empty())
            unlink(FName.c_str());
    }
    int Fd() const { return FFd; }
    int Error() const { return FError; }
    const std::string& Name() const { return FName; }
    int Close()
    {
        const int Result = close(FFd);
        FFd = -1;
        return Result == 0 ? 0 : errno;
    }
    void Release() { FName.clear(); }

private:
    int FFd = -1;
    int FError = 0;
    std::string FName;
};

}  // namespace

TIniText::TIniText(std::string_view Text)
{
    bool First = true;
    while (!Text.empty()) {
        const std::size_t End = Text.find('\n');
        std::string_view Line = Text.substr(0, End);
        const bool Crlf = End != std::string_view::npos && !Line.empty() && Line.back() == '\r';
        if (Crlf)
            Line.remove_suffix(1);
        // The first line's end is the file's: new lines get it too.
        if (First && End != std::string_view::npos)
            FNewLine = Crlf ? "\r\n" : "\n";
        First = false;
        FLines.emplace_back(Line);
        FEnds.emplace_back(End == std::string_view::npos ? "" : Crlf ? "\r\n" : "\n");
        if (End == std::string_view::npos)
            break;
        Text.remove_prefix(End + 1);
    }
}

bool TIniText::Value(std::string_view Section, std::string_view Key, std::string& Value) const
{
    bool Found = false;
    // Keys before any section header are QSettings' [General] ones.
    std::string_view Current = "General";
    for (const std::string& Line : FLines) {
        std::string_view Name, LineKey, LineValue;
        if (SectionOf(Line, Name))
            Current = Name;
        else if (Current == Section && KeyOf(Line, LineKey, LineValue) && LineKey == Key) {
            Value = std::string(LineValue);
            Found = true;
        }
    }
    return Found;
}

void TIniText::SetValue(std::string_view Section, std::string_view Key, std::string_view Value)
{
    std::string NewLine(Key);
    NewLine.push_back('=');
    NewLine.append(Value);
    std::string_view Current = "General";
    bool Set = false;
    std::size_t EndOfSection = std::string::npos;  // after the last line of its last block
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        std::string_view Name, LineKey, LineValue;
        if (SectionOf(FLines[i], Name)) {
            Current = Name;
            if (Current == Section)
                EndOfSection = i + 1;
            continue;
        }
        if (Current != Section)
            continue;
        if (KeyOf(FLines[i], LineKey, LineValue) && LineKey == Key) {
            FLines[i] = NewLine;
            Set = true;
        }
        if (!Trimmed(FLines[i]).empty())
            EndOfSection = i + 1;
    }
    if (Set)
        return;
    if (EndOfSection != std::string::npos) {
        FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(EndOfSection), NewLine);
        FEnds.insert(FEnds.begin() + static_cast<std::ptrdiff_t>(EndOfSection), FNewLine);
        return;
    }
    if (!FLines.empty() && !Trimmed(FLines.back()).empty()) {
        FLines.emplace_back();
        FEnds.push_back(FNewLine);
    }
    // Built piece by piece ("[" + a temporary string trips GCC 12's -Wrestrict).
    std::string Header(1, '[');
    Header.append(Section);
    Header.push_back(']');
    FLines.push_back(std::move(Header));
    FLines.push_back(NewLine);
    FEnds.push_back(FNewLine);
    FEnds.push_back(FNewLine);
}

void TIniText::RemoveValue(std::string_view Section, std::string_view Key)
{
    std::string_view Current = "General";
    std::vector<std::string> Kept, KeptEnds;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        std::string_view Name, LineKey, LineValue;
        if (SectionOf(FLines[i], Name))
            Current = Name;
        else if (Current == Section && KeyOf(FLines[i], LineKey, LineValue) && LineKey == Key)
            continue;
        Kept.push_back(FLines[i]);
        KeptEnds.push_back(FEnds[i]);
    }
    FLines = std::move(Kept);
    FEnds = std::move(KeptEnds);
}

std::string TIniText::Text() const
{
    std::string Text;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        Text += FLines[i];
        Text += FEnds[i].empty() ? FNewLine : FEnds[i];
    }
    return Text;
}

TSettings ParseSettings(std::string_view Text)
{
    TSettings Settings;
    std::string Value;
    const TIniText Ini(Text);
    std::optional<view_choice::TViewChoice> Choice;
    if (Ini.Value(SouthernSection, ViewKey, Value))
        Choice = view_choice::ChoiceOfKey(Value);
    if (!Choice && Ini.Value(SouthernSection, SouthernKey, Value) && (Value == "true" || Value == "1"))
        Choice = view_choice::TViewChoice::South;
    Settings.View = Choice.value_or(view_choice::TViewChoice::FromPlace);
    std::string Values[5];
    bool Complete = true;
    for (std::size_t i = 0; i < 5; ++i)
        Complete = Ini.Value(PlaceSection, PlaceKeys[i], Values[i]) && Complete;
    if (Complete)
        Settings.Place = place_setting::PlaceOf(
            {UnquotedValue(Values[0]), Values[1], Values[2], Values[3], UnquotedValue(Values[4])});
    return Settings;
}

std::string QuotedValue(std::string_view Text)
{
    const bool Quote = Text.empty() || Text.front() == ' ' || Text.back() == ' ' || Text.front() == '\t' ||
                       Text.back() == '\t' || Text.find_first_of(",;=\"\\#") != std::string_view::npos;
    if (!Quote)
        return std::string(Text);
    std::string Value = "\"";
    for (const char c : Text) {
        if (c == '"' || c == '\\')
            Value.push_back('\\');
        Value.push_back(c);
    }
    Value.push_back('"');
    return Value;
}

std::string UnquotedValue(std::string_view Value)
{
    if (Value.size() < 2 || Value.front() != '"' || Value.back() != '"')
        return std::string(Value);
    std::string Text;
    for (std::size_t i = 1; i + 1 < Value.size(); ++i) {
        if (Value[i] == '\\' && i + 2 < Value.size())
            ++i;
        Text.push_back(Value[i]);
    }
    return Text;
}

TLocation DefaultLocation()
{
    const std::string Tail = "/Lunacal/lunacal.conf";
    const char* Config = std::getenv("XDG_CONFIG_HOME");
    if (Config != nullptr && Config[0] == '/') {
        struct stat Info {};
        if (stat(Config, &Info) == 0 && Info.st_uid != geteuid())
            return {{}, "папка XDG_CONFIG_HOME=" + rtl::QuoteArgument(Config) + " принадлежит другому пользователю"};
        return {Config + Tail, {}};
    }
    const char* Home = std::getenv("HOME");
    if (Home == nullptr || Home[0] == '\0')
        return {{}, "не задана переменная HOME"};
    if (Home[0] != '/')
        return {{}, "HOME=" + rtl::QuoteArgument(Home) + " — не абсолютный путь"};
    struct stat Info {};
    if (stat(Home, &Info) != 0 || !S_ISDIR(Info.st_mode))
        return {{}, "HOME=" + rtl::QuoteArgument(Home) + " — не папка"};
    // Root with another user's HOME (sudo, su without -) would leave that user a
    // ~/.config that is root's: nothing is read or written there.
    if (Info.st_uid != geteuid())
        return {{}, "папка HOME=" + rtl::QuoteArgument(Home) + " принадлежит другому пользователю"};
    return {std::string(Home) + "/.config" + Tail, {}};
}

TLoaded Load(const std::string& Path)
{
    TLoaded Loaded;
    if (Path.empty())
        return Loaded;
    std::string Text;
    int Error = 0;
    const TRead Read = ReadRegular(Path, Text, Error);
    if (Read == TRead::Ok)
        Loaded.Settings = ParseSettings(Text);
    else if (Read != TRead::Absent)
        Loaded.Problem = "настройки из " + rtl::QuoteArgument(Path) + " не прочитаны: " + ReadProblem(Read, Error);
    return Loaded;
}

void Apply(TIniText& Text, const settings_store::TChange& Change)
{
    for (const settings_store::TEntry& Entry : Change.Entries) {
        if (Entry.Text)
            Text.SetValue(Change.Section, Entry.Key, QuotedValue(*Entry.Text));
        else
            Text.RemoveValue(Change.Section, Entry.Key);
    }
}

namespace {

// One read, merge and write of Save; "" when done, else why not (ChangedWhileRead or
// ChangedWhileWritten where another program replaced the file meanwhile).
std::string SaveOnce(const std::string& Path, const TSettings& Settings, TSetting Which)
{
    // What is there: nothing, this user's regular file, or a symbolic link to one
    // (replaced where it is, the link staying a link). Nothing else is written.
    std::string Target = Path;
    struct stat Existing {};
    bool Exists = true;
    struct stat Link {};
    if (lstat(Path.c_str(), &Link) != 0) {
        if (errno != ENOENT)
            return Reason(errno);
        Exists = false;
    } else {
        Existing = Link;
        if (S_ISLNK(Link.st_mode)) {
            if (stat(Path.c_str(), &Existing) != 0)
                return errno == ENOENT ? "это символическая ссылка в никуда" : Reason(errno);
            if (!S_ISREG(Existing.st_mode))
                return "это символическая ссылка не на обычный файл";
            char* Resolved = realpath(Path.c_str(), nullptr);
            if (Resolved == nullptr)
                return Reason(errno);
            Target = Resolved;
            free(Resolved);
        } else if (!S_ISREG(Existing.st_mode)) {
            return S_ISDIR(Existing.st_mode) ? "это папка" : "это не обычный файл";
        }
        if (Existing.st_uid != geteuid())
            return "файл принадлежит другому пользователю";
    }

    // The file as it is on disk now; a file that holds the setting already is left as
    // it is.
    std::string Text;
    if (Exists) {
        int Error = 0;
        const TRead Read = ReadRegular(Target, Text, Error, &Existing);
        if (Read == TRead::Absent || Read == TRead::NotRegular)
            return std::string(ChangedWhileRead);
        if (Read != TRead::Ok)
            return ReadProblem(Read, Error);
    }
    if (settings_store::Holds(ParseSettings(Text), Settings, Which))
        return {};
    // A file its owner may not write is kept read-only on purpose (root could replace
    // it all the same).
    if (Exists && (Existing.st_mode & S_IWUSR) == 0)
        return "файл только для чтения";
    TIniText Ini(Text);
    Apply(Ini, settings_store::ChangeOf(Settings, Which));
    const std::string Bytes = Ini.Text();
    // Never a file the next start would not read.
    if (Bytes.size() > MaxFileSize)
        return "файл стал бы больше " + std::to_string(MaxFileSize / 1024) +
               " КБ, а такой программа не читает";

    // A new file: 0600, this user's alone (it names where the user lives); a replaced
    // one keeps its mode.
    const std::string Folder = FolderOf(Target);
    TTemporary File(Folder, S_IRUSR | S_IWUSR);
    if (File.Fd() < 0)
        return Reason(File.Error());
    if (Exists && fchmod(File.Fd(), Existing.st_mode & 07777) != 0)
        return Reason(errno);
    if (const int Error = WriteAll(File.Fd(), Bytes))
        return Reason(Error);
    // On disk before the rename: after a crash, the old file or the new one.
    if (fsync(File.Fd()) != 0 && errno != EINVAL)
        return Reason(errno);
    if (const int Error = File.Close())
        return Reason(Error);
    if (Exists) {
        struct stat Now {};
        if (lstat(Target.c_str(), &Now) != 0 || Now.st_dev != Existing.st_dev || Now.st_ino != Existing.st_ino)
            return std::string(ChangedWhileWritten);
        if (rename(File.Name().c_str(), Target.c_str()) != 0)
            return Reason(errno);
    } else {
        // Never over something that took the name meanwhile.
        if (renameat2(AT_FDCWD, File.Name().c_str(), AT_FDCWD, Target.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST)
                return std::string(ChangedWhileWritten);
            if ((errno != EINVAL && errno != ENOSYS) || rename(File.Name().c_str(), Target.c_str()) != 0)
                return Reason(errno);
        }
    }
    File.Release();
    // The rename itself on disk.
    const int FolderFd = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FolderFd >= 0) {
        (void)fsync(FolderFd);
        close(FolderFd);
    }
    return {};
}

}  // namespace

std::string Save(const std::string& Path, const TSettings& Settings, TSetting Which)
{
    if (Path.empty() || Path.front() != '/' || Path.back() == '/')
        return CannotSave(Path, "это не абсолютный путь файла");
    if (const int Error = MakeFolders(FolderOf(Path)))
        return CannotSave(Path, Reason(Error));
    // Another window's save between the read and the rename: merged into its file.
    std::string Why;
    for (int Attempt = 0; Attempt < 10; ++Attempt) {
        Why = SaveOnce(Path, Settings, Which);
        if (Why != ChangedWhileRead && Why != ChangedWhileWritten)
            break;
    }
    return Why.empty() ? Why : CannotSave(Path, Why);
}

TLoaded LoadDefault()
{
    const TLocation Location = DefaultLocation();
    if (Location.Path.empty())
        return {TSettings{}, Location.Problem};
    return Load(Location.Path);
}

std::string SaveDefault(const TSettings& Settings, TSetting Which)
{
    const TLocation Location = DefaultLocation();
    if (Location.Path.empty())
        return Location.Problem;
    return Save(Location.Path, Settings, Which);
}

}  // namespace settings_file
