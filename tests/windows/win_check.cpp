// win_check: host-side checks of the Windows program and of what it draws.
//
//   win_check pe EXE x86|amd64 SHEET.bmp ICON.ico
//     EXE is a GUI program for that architecture that imports only system DLLs, and
//     its resources are: the icon group MAINICON with one 64 x 64 8-bit image equal
//     to ICON's, the bitmap PHASES equal to SHEET, manifest 1 declaring exactly the
//     program's identity and its dependency on the common controls 6.0.0.0, and the
//     version block 1.0.0.0 with the strings FileVersion and ProductVersion only.
//
//   win_check page SHOT.ppm X Y YEAR MONTH SHEET.bmp MONTH.txt [REFERENCE.ppm [TODAY]]
//     The client area at (X, Y) of the screenshot SHOT shows the page of YEAR-MONTH:
//     white margins, the two bands, the grey grid, black cells, day numbers in light
//     grey (Sundays red) where the month's days fall and nowhere else, and in each
//     day's cell the sheet's picture that MONTH.txt (lunacal-cli month output) names.
//     With REFERENCE (the page as the host draws it), every pixel outside the text
//     must be equal. With TODAY (a day of that month, the window's today), that day's
//     cell carries the yellow marker frame inside its outline, left out of the
//     comparison. With WIN_CHECK_SOUTHERN=1 in the environment the pictures are the
//     view from the southern hemisphere, each turned by 180 degrees in its square.
//
// Prints one "FAIL: ..." line per failed check; exits 0 when all pass, 1 when some
// failed, 2 on bad input.
#include <strings.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int Failures = 0;

void Check(bool Ok, const std::string& What)
{
    if (!Ok) {
        std::printf("FAIL: %s\n", What.c_str());
        ++Failures;
    }
}

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    if (!In)
        throw std::runtime_error("cannot read " + Path);
    return Bytes(std::istreambuf_iterator<char>(In), {});
}

std::uint32_t U16(const Bytes& B, std::size_t At)
{
    if (At + 2 > B.size())
        throw std::runtime_error("truncated file");
    return B[At] | (B[At + 1] << 8);
}

std::uint32_t U32(const Bytes& B, std::size_t At)
{
    if (At + 4 > B.size())
        throw std::runtime_error("truncated file");
    return B[At] | (B[At + 1] << 8) | (B[At + 2] << 16) | (std::uint32_t(B[At + 3]) << 24);
}

// ---------------------------------------------------------------------------------
// PE files and their resources (Microsoft's PE/COFF format documentation, sections 3 and 6.9)
// ---------------------------------------------------------------------------------

struct TPe {
    Bytes File;
    std::uint32_t Machine = 0, Magic = 0, Subsystem = 0;
    struct TSection {
        std::uint32_t Rva, Size, Offset;
    };
    std::vector<TSection> Sections;
    std::uint32_t ImportRva = 0, ResourceRva = 0;

    std::size_t Offset(std::uint32_t Rva) const
    {
        for (const TSection& S : Sections)
            if (Rva >= S.Rva && Rva < S.Rva + S.Size)
                return S.Offset + (Rva - S.Rva);
        throw std::runtime_error("address outside the sections");
    }
};

TPe ReadPe(const std::string& Path)
{
    TPe Pe;
    Pe.File = ReadFile(Path);
    const Bytes& F = Pe.File;
    if (U16(F, 0) != 0x5A4D)
        throw std::runtime_error(Path + " is no MZ executable");
    const std::size_t Header = U32(F, 0x3C);
    if (U32(F, Header) != 0x00004550)
        throw std::runtime_error(Path + " has no PE signature");
    Pe.Machine = U16(F, Header + 4);
    const std::uint32_t SectionCount = U16(F, Header + 6);
    const std::uint32_t OptionalSize = U16(F, Header + 20);
    const std::size_t Optional = Header + 24;
    Pe.Magic = U16(F, Optional);
    Pe.Subsystem = U16(F, Optional + 68);
    const std::size_t Directories = Optional + (Pe.Magic == 0x20B ? 112 : 96);
    Pe.ImportRva = U32(F, Directories + 8 * 1);
    Pe.ResourceRva = U32(F, Directories + 8 * 2);
    const std::size_t Table = Optional + OptionalSize;
    for (std::uint32_t i = 0; i < SectionCount; ++i) {
        const std::size_t S = Table + 40 * i;
        const std::uint32_t VirtualSize = U32(F, S + 8), Rva = U32(F, S + 12);
        const std::uint32_t RawSize = U32(F, S + 16), Raw = U32(F, S + 20);
        Pe.Sections.push_back({Rva, VirtualSize > RawSize ? VirtualSize : RawSize, Raw});
    }
    return Pe;
}

std::vector<std::string> ImportedDlls(const TPe& Pe)
{
    std::vector<std::string> Names;
    if (!Pe.ImportRva)
        return Names;
    for (std::size_t D = Pe.Offset(Pe.ImportRva);; D += 20) {
        const std::uint32_t NameRva = U32(Pe.File, D + 12);
        if (!NameRva)
            break;
        const char* Name = reinterpret_cast<const char*>(&Pe.File[Pe.Offset(NameRva)]);
        Names.emplace_back(Name, strnlen(Name, Pe.File.size() - Pe.Offset(NameRva)));
    }
    return Names;
}

// A resource's key at one level of the directory: a name (upper case, as the
// resource compiler stores it) or a number.
struct TKey {
    std::string Name;
    std::uint32_t Id = 0;
    bool operator<(const TKey& O) const { return Name != O.Name ? Name < O.Name : Id < O.Id; }
};

// Every resource as (type, name) -> data; the language level is folded (one language).
using TResources = std::map<std::pair<TKey, TKey>, Bytes>;

TKey EntryKey(const TPe& Pe, std::size_t Root, std::uint32_t NameField)
{
    TKey Key;
    if (NameField & 0x80000000u) {
        const std::size_t S = Root + (NameField & 0x7FFFFFFFu);
        const std::uint32_t Length = U16(Pe.File, S);
        for (std::uint32_t i = 0; i < Length; ++i)
            Key.Name += static_cast<char>(U16(Pe.File, S + 2 + 2 * i));
    } else {
        Key.Id = NameField;
    }
    return Key;
}

template <class F>
void ForEachEntry(const TPe& Pe, std::size_t Root, std::size_t Directory, F Visit)
{
    const std::uint32_t Count = U16(Pe.File, Directory + 12) + U16(Pe.File, Directory + 14);
    for (std::uint32_t i = 0; i < Count; ++i) {
        const std::size_t E = Directory + 16 + 8 * i;
        Visit(EntryKey(Pe, Root, U32(Pe.File, E)), U32(Pe.File, E + 4));
    }
}

TResources ReadResources(const TPe& Pe)
{
    TResources Found;
    if (!Pe.ResourceRva)
        return Found;
    const std::size_t Root = Pe.Offset(Pe.ResourceRva);
    ForEachEntry(Pe, Root, Root, [&](const TKey& Type, std::uint32_t TypeAt) {
        ForEachEntry(Pe, Root, Root + (TypeAt & 0x7FFFFFFFu), [&](const TKey& Name,
                                                                  std::uint32_t NameAt) {
            ForEachEntry(Pe, Root, Root + (NameAt & 0x7FFFFFFFu), [&](const TKey&,
                                                                      std::uint32_t LeafAt) {
                const std::size_t Leaf = Root + LeafAt;
                const std::size_t At = Pe.Offset(U32(Pe.File, Leaf));
                const std::size_t Size = U32(Pe.File, Leaf + 4);
                if (At + Size > Pe.File.size())
                    throw std::runtime_error("resource outside the file");
                Found[{Type, Name}] = Bytes(Pe.File.begin() + At, Pe.File.begin() + At + Size);
            });
        });
    });
    return Found;
}

enum : std::uint32_t { RtIcon = 3, RtBitmap = 2, RtGroupIcon = 14, RtVersion = 16, RtManifest = 24 };

const Bytes* Resource(const TResources& R, std::uint32_t Type, const TKey& Name)
{
    const auto It = R.find({TKey{"", Type}, Name});
    return It == R.end() ? nullptr : &It->second;
}

void CheckIcon(const TResources& R, const Bytes& Ico)
{
    const Bytes* Group = Resource(R, RtGroupIcon, TKey{"MAINICON", 0});
    Check(Group != nullptr, "an icon group named MAINICON");
    if (!Group)
        return;
    // GRPICONDIR: reserved, type 1, count; then 14-byte entries ending in the icon's id.
    Check(U16(*Group, 2) == 1 && U16(*Group, 4) == 1, "MAINICON holds exactly one image");
    const Bytes& G = *Group;
    Check(G[6] == 64 && G[7] == 64, "the icon image is 64 x 64");
    Check(G[8] == 0 && U16(G, 12) == 8, "the icon image has 256 colours (8 bits per pixel)");
    const Bytes* Image = Resource(R, RtIcon, TKey{"", U16(G, 18)});
    Check(Image != nullptr, "the icon image the group names");
    if (!Image)
        return;
    // The image: a BITMAPINFOHEADER of twice the height (colours and the AND mask).
    Check(U32(*Image, 4) == 64 && U32(*Image, 8) == 128 && U16(*Image, 14) == 8,
          "the icon image is a 64 x 64 x 8 bitmap with its transparency mask");
    // The .ico file: ICONDIR, one ICONDIRENTRY (size at 14, offset at 18), the image.
    const std::size_t Size = U32(Ico, 6 + 8), At = U32(Ico, 6 + 12);
    Check(U16(Ico, 4) == 1 && At + Size <= Ico.size() &&
              Bytes(Ico.begin() + At, Ico.begin() + At + Size) == *Image,
          "the icon image is the one of resources/lunacal.ico");
}

void CheckSheet(const TResources& R, const Bytes& Bmp)
{
    const Bytes* Sheet = Resource(R, RtBitmap, TKey{"PHASES", 0});
    Check(Sheet != nullptr, "a bitmap named PHASES");
    // A bitmap resource is the BMP file without its 14-byte file header.
    Check(Sheet && Bmp.size() > 14 && *Sheet == Bytes(Bmp.begin() + 14, Bmp.end()),
          "PHASES is resources/phases.bmp");
}

// The XML of a manifest reduced to its elements: "name attr=value ..." each, in order,
// attributes sorted; namespace declarations and the XML declaration left out.
std::vector<std::string> Elements(const std::string& Xml)
{
    std::vector<std::string> Result;
    std::size_t At = 0;
    while ((At = Xml.find('<', At)) != std::string::npos) {
        const std::size_t End = Xml.find('>', At);
        if (End == std::string::npos)
            throw std::runtime_error("unterminated tag in the manifest");
        std::string Tag = Xml.substr(At + 1, End - At - 1);
        At = End + 1;
        if (Tag.empty() || Tag[0] == '/' || Tag[0] == '?' || Tag[0] == '!')
            continue;
        if (Tag.back() == '/')
            Tag.pop_back();
        std::istringstream In(Tag);
        std::string Name, Attribute;
        In >> Name;
        std::map<std::string, std::string> Attributes;
        std::string Rest((std::istreambuf_iterator<char>(In)), {});
        std::size_t P = 0;
        while ((P = Rest.find('=', P)) != std::string::npos) {
            std::size_t K = Rest.find_last_of(" \t\r\n", P);
            const std::string Key = Rest.substr(K == std::string::npos ? 0 : K + 1,
                                                P - (K == std::string::npos ? 0 : K + 1));
            const char Quote = Rest[P + 1];
            const std::size_t Close = Rest.find(Quote, P + 2);
            if (Close == std::string::npos)
                throw std::runtime_error("unterminated attribute in the manifest");
            if (Key.rfind("xmlns", 0) != 0)
                Attributes[Key] = Rest.substr(P + 2, Close - P - 2);
            P = Close + 1;
        }
        std::string Line = Name;
        for (const auto& [K, V] : Attributes)
            Line += " " + K + "=" + V;
        // An element's text, where it has one (the description).
        const std::size_t Next = Xml.find('<', At);
        std::string Text = Xml.substr(At, Next - At);
        if (Text.find_first_not_of(" \t\r\n") != std::string::npos)
            Line += " text=" + Text;
        Result.push_back(Line);
    }
    return Result;
}

void CheckManifest(const TResources& R, const std::string& Arch)
{
    const Bytes* Manifest = Resource(R, RtManifest, TKey{"", 1});
    Check(Manifest != nullptr, "manifest resource 1 (CREATEPROCESS_MANIFEST_RESOURCE_ID)");
    if (!Manifest)
        return;
    const std::vector<std::string> Expected = {
        "assembly manifestVersion=1.0",
        "assemblyIdentity name=Lunacal.Calendar processorArchitecture=" + Arch +
            " type=win32 version=5.1.0.0",
        "description text=Windows Shell",
        "dependency",
        "dependentAssembly",
        "assemblyIdentity language=* name=Microsoft.Windows.Common-Controls "
        "processorArchitecture=" + Arch + " publicKeyToken=6595b64144ccf1df type=win32 "
        "version=6.0.0.0",
    };
    const std::vector<std::string> Got = Elements(std::string(Manifest->begin(), Manifest->end()));
    Check(Got == Expected, "the manifest declares exactly the program (" + Arch +
                               ", 5.1.0.0, \"Windows Shell\") and the common controls 6.0.0.0");
    if (Got != Expected)
        for (const std::string& Line : Got)
            std::printf("  manifest: %s\n", Line.c_str());
}

// A VS_VERSIONINFO-style block: length, value length, type, key (UTF-16), padding,
// value, padding, children.
struct TBlock {
    std::string Key;
    std::size_t Value = 0, ValueLength = 0, Children = 0, End = 0;
};

TBlock ReadBlock(const Bytes& B, std::size_t At)
{
    TBlock Block;
    Block.End = At + U16(B, At);
    Block.ValueLength = U16(B, At + 2);
    const bool Text = U16(B, At + 4) == 1;
    std::size_t P = At + 6;
    while (U16(B, P) != 0) {
        Block.Key += static_cast<char>(U16(B, P));
        P += 2;
    }
    P = (P + 2 + 3) & ~std::size_t{3};
    Block.Value = P;
    const std::size_t ValueBytes = Text ? 2 * Block.ValueLength : Block.ValueLength;
    Block.Children = (P + ValueBytes + 3) & ~std::size_t{3};
    if (Block.End > B.size())
        throw std::runtime_error("version block outside its resource");
    return Block;
}

std::vector<TBlock> Children(const Bytes& B, const TBlock& Parent)
{
    std::vector<TBlock> Result;
    for (std::size_t At = Parent.Children; At + 6 <= Parent.End;) {
        const TBlock Child = ReadBlock(B, At);
        if (Child.End <= At)  // a zero length would never end
            throw std::runtime_error("empty version block");
        Result.push_back(Child);
        At = (Child.End + 3) & ~std::size_t{3};
    }
    return Result;
}

std::string TextValue(const Bytes& B, const TBlock& Block)
{
    std::string Text;
    for (std::size_t i = 0; i < Block.ValueLength; ++i) {
        const std::uint32_t C = U16(B, Block.Value + 2 * i);
        if (C == 0)
            break;
        Text += static_cast<char>(C);
    }
    return Text;
}

void CheckVersion(const TResources& R)
{
    const Bytes* Version = Resource(R, RtVersion, TKey{"", 1});
    Check(Version != nullptr, "version resource 1");
    if (!Version)
        return;
    const Bytes& V = *Version;
    const TBlock Root = ReadBlock(V, 0);
    Check(Root.Key == "VS_VERSION_INFO" && Root.ValueLength == 52 &&
              U32(V, Root.Value) == 0xFEEF04BD,
          "the version block starts with VS_FIXEDFILEINFO");
    // VS_FIXEDFILEINFO: signature, struct version, file version MS/LS, product
    // version MS/LS, flags mask, flags, OS, type, subtype, date.
    const std::size_t F = Root.Value;
    Check(U32(V, F + 8) == 0x00010000 && U32(V, F + 12) == 0, "file version 1.0.0.0");
    Check(U32(V, F + 16) == 0x00010000 && U32(V, F + 20) == 0, "product version 1.0.0.0");
    Check(U32(V, F + 32) == 0x00000004, "operating system VOS__WINDOWS32");
    Check(U32(V, F + 36) == 0x00000001, "file type VFT_APP");

    std::map<std::string, std::map<std::string, std::string>> Tables;
    for (const TBlock& Info : Children(V, Root))
        if (Info.Key == "StringFileInfo")
            for (const TBlock& Table : Children(V, Info))
                for (const TBlock& String : Children(V, Table))
                    Tables[Table.Key][String.Key] = TextValue(V, String);
    const std::map<std::string, std::map<std::string, std::string>> Expected = {
        {"040904E4", {{"FileVersion", "1.0.0.0"}, {"ProductVersion", "1.0.0.0"}}}};
    Check(Tables == Expected,
          "one string table 040904E4 holding FileVersion and ProductVersion 1.0.0.0 only");
}

int CheckPe(const std::string& Exe, const std::string& Arch, const std::string& Sheet,
            const std::string& Icon)
{
    const TPe Pe = ReadPe(Exe);
    const bool X86 = Arch == "x86";
    Check(Pe.Machine == (X86 ? 0x014C : 0x8664), "machine " + Arch);
    Check(Pe.Magic == (X86 ? 0x10B : 0x20B), X86 ? "a PE32 (32-bit) image" : "a PE32+ image");
    Check(Pe.Subsystem == 2, "the Windows GUI subsystem");
    // Linked statically: no DLL of the compiler's run-time (libstdc++-6.dll,
    // libgcc_s_*.dll, libwinpthread-1.dll) is needed beside the program.
    for (const std::string& Dll : ImportedDlls(Pe))
        Check(Dll.size() < 3 || strncasecmp(Dll.c_str(), "lib", 3) != 0,
              "imports no compiler run-time DLL (" + Dll + ")");
    const TResources R = ReadResources(Pe);
    CheckIcon(R, ReadFile(Icon));
    CheckSheet(R, ReadFile(Sheet));
    CheckManifest(R, Arch);
    CheckVersion(R);
    return Failures ? 1 : 0;
}

// ---------------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------------

struct TRgb {
    int R, G, B;
    bool operator==(const TRgb&) const = default;
};

std::string Show(const TRgb& C)
{
    return "(" + std::to_string(C.R) + ", " + std::to_string(C.G) + ", " + std::to_string(C.B) + ")";
}

struct TImage {
    int Width = 0, Height = 0;
    std::vector<TRgb> Pixels;
    TRgb At(int X, int Y) const { return Pixels[static_cast<std::size_t>(Y) * Width + X]; }
};

// A binary PPM (P6, maxval 255) as ImageMagick writes it.
TImage ReadPpm(const std::string& Path)
{
    const Bytes F = ReadFile(Path);
    std::size_t P = 0;
    auto Token = [&] {
        while (P < F.size() && (std::isspace(F[P]) || F[P] == '#')) {
            if (F[P] == '#')
                while (P < F.size() && F[P] != '\n')
                    ++P;
            else
                ++P;
        }
        std::string T;
        while (P < F.size() && !std::isspace(F[P]))
            T += static_cast<char>(F[P++]);
        return T;
    };
    if (Token() != "P6")
        throw std::runtime_error(Path + " is no binary PPM");
    TImage Image;
    Image.Width = std::stoi(Token());
    Image.Height = std::stoi(Token());
    if (Token() != "255")
        throw std::runtime_error(Path + " has not 8 bits per channel");
    ++P;
    if (F.size() < P + 3 * static_cast<std::size_t>(Image.Width) * Image.Height)
        throw std::runtime_error(Path + " is truncated");
    for (int i = 0; i < Image.Width * Image.Height; ++i, P += 3)
        Image.Pixels.push_back({F[P], F[P + 1], F[P + 2]});
    return Image;
}

// The phase sheet: an 8-bit BMP with its colour table, rows bottom-up.
TImage ReadSheet(const std::string& Path)
{
    const Bytes F = ReadFile(Path);
    const std::size_t Pixels = U32(F, 10), Info = 14;
    TImage Image;
    Image.Width = static_cast<int>(U32(F, Info + 4));
    Image.Height = static_cast<int>(U32(F, Info + 8));
    if (U16(F, Info + 14) != 8)
        throw std::runtime_error(Path + " has not 8 bits per pixel");
    const std::size_t Table = Info + U32(F, Info);
    const std::size_t Stride = (static_cast<std::size_t>(Image.Width) + 3) & ~std::size_t{3};
    Image.Pixels.resize(static_cast<std::size_t>(Image.Width) * Image.Height);
    for (int y = 0; y < Image.Height; ++y)
        for (int x = 0; x < Image.Width; ++x) {
            const std::size_t Index = F.at(Pixels + (Image.Height - 1 - y) * Stride + x);
            const std::size_t E = Table + 4 * Index;
            Image.Pixels[static_cast<std::size_t>(y) * Image.Width + x] = {F.at(E + 2), F.at(E + 1),
                                                                          F.at(E)};
        }
    return Image;
}

constexpr TRgb White{255, 255, 255}, Black{0, 0, 0}, Grey{128, 128, 128};
constexpr TRgb PaleYellow{255, 255, 160}, LightGrey{240, 240, 240}, Red{255, 0, 0};

// The page of a 865 x 581 paint box: column width 108, margin 54, row height 77.
constexpr int Cw = 108, Margin = 54, Rh = 77, PageWidth = 865, PageHeight = 581;

struct TBox {
    int Left, Top, Right, Bottom;  // right and bottom excluded
    bool Holds(int X, int Y) const { return X >= Left && X < Right && Y >= Top && Y < Bottom; }
};

// Where the page has text: the bands' insides and each cell's number corner.
std::vector<TBox> TextBoxes()
{
    std::vector<TBox> Boxes = {{Margin + 1, 25, PageWidth - Margin - 1, 59},
                               {Margin + 1, 62, PageWidth - Margin - 1, 96}};
    for (int p = 0; p < 42; ++p) {
        const int c = p % 7, r = p / 7;
        Boxes.push_back({Margin + c * Cw + 1, 99 + r * Rh, Margin + c * Cw + 48, 99 + r * Rh + 35});
    }
    return Boxes;
}

int CheckPage(const std::string& Shot, int X, int Y, int Year, unsigned Month,
              const std::string& SheetPath, const std::string& MonthText,
              const std::string& ReferencePath, int Today)
{
    const TImage Screen = ReadPpm(Shot);
    if (X < 0 || Y < 0 || X + PageWidth > Screen.Width || Y + PageHeight > Screen.Height)
        throw std::runtime_error("the page does not lie within the screenshot");
    auto Page = [&](int x, int y) { return Screen.At(X + x, Y + y); };
    auto Expect = [&](int x, int y, TRgb C, const std::string& What) {
        Check(Page(x, y) == C, What + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                                   ") is " + Show(C) + ", not " + Show(Page(x, y)));
    };

    // White around the grid and between the bands.
    for (auto [x, y] : {std::pair{10, 10}, {30, 300}, {53, 300}, {811, 300}, {850, 300},
                        {400, 10}, {400, 23}, {400, 60}, {400, 97}, {400, 561}, {400, 575}})
        Expect(x, y, White, "the page's background");
    // The header band: black outline, pale yellow inside; the weekday band: white.
    for (auto [x, y] : {std::pair{54, 24}, {810, 24}, {54, 59}, {810, 59}, {400, 24}, {400, 59},
                        {54, 61}, {810, 96}, {400, 61}, {400, 96}})
        Expect(x, y, Black, "the bands' outline");
    Expect(811, 30, White, "right of the header band (its right edge excluded)");
    for (auto [x, y] : {std::pair{55, 25}, {809, 58}, {700, 40}})
        Expect(x, y, PaleYellow, "the header band");
    for (auto [x, y] : {std::pair{55, 62}, {809, 95}})
        Expect(x, y, White, "the weekday band");
    // The grid's grey lines, shared by neighbouring cells, and its black cells.
    for (int c = 0; c <= 7; ++c)
        for (int r = 0; r < 6; ++r) {
            Expect(Margin + c * Cw, 98 + r * Rh + 60, Grey, "a vertical grid line");
            if (c < 7) {
                Expect(Margin + c * Cw + 30, 98 + r * Rh, Grey, "a horizontal grid line");
                Expect(Margin + c * Cw + 30, 98 + (r + 1) * Rh, Grey, "a horizontal grid line");
                Expect(Margin + c * Cw + 5, 98 + r * Rh + 72, Black, "a cell's inside");
                Expect(Margin + c * Cw + 104, 98 + r * Rh + 10, Black, "a cell's inside");
            }
        }

    // The days: where day 1 falls (p0 from 2 to 8), the colours of the numbers.
    using namespace std::chrono;
    const year_month_day First{year{Year} / month{Month} / day{1}};
    const int FirstWeekday = static_cast<int>(weekday{sys_days{First}}.c_encoding());  // 0 = Sunday
    const int Days = static_cast<int>(static_cast<unsigned>(
        year_month_day_last{year{Year} / month{Month} / last}.day()));
    const int P0 = FirstWeekday < 2 ? FirstWeekday + 7 : FirstWeekday;
    const std::vector<TBox> Boxes = TextBoxes();
    for (int p = 0; p < 42; ++p) {
        const int d = p - P0 + 1, c = p % 7;
        const TBox& Box = Boxes[2 + p];
        bool HasGrey = false, HasRed = false;
        for (int y = Box.Top; y < Box.Bottom; ++y)
            for (int x = Box.Left; x < Box.Right; ++x) {
                HasGrey = HasGrey || Page(x, y) == LightGrey;
                HasRed = HasRed || Page(x, y) == Red;
            }
        const std::string Where = "cell " + std::to_string(p);
        if (d >= 1 && d <= Days) {
            Check(c == 0 ? HasRed && !HasGrey : HasGrey && !HasRed,
                  Where + " carries day " + std::to_string(d) + (c == 0 ? " in red" : " in light grey"));
        } else {
            Check(!HasRed && !HasGrey, Where + " carries no number");
        }
    }

    // The pictures: the sheet's square of each day's picture, pixel for pixel.
    const TImage Sheet = ReadSheet(SheetPath);
    std::ifstream In(MonthText);
    std::string Line;
    std::vector<int> Pictures;
    while (std::getline(In, Line)) {
        const std::size_t Tab = Line.rfind('\t');
        if (Tab != std::string::npos)
            Pictures.push_back(std::stoi(Line.substr(Tab + 1)));
    }
    Check(static_cast<int>(Pictures.size()) == Days, "the month's text names a picture for each day");
    // The view from the southern hemisphere (WIN_CHECK_SOUTHERN=1): each picture turned
    // by 180 degrees in its square.
    const char* SouthernSetting = std::getenv("WIN_CHECK_SOUTHERN");
    const bool Southern = SouthernSetting != nullptr && std::string(SouthernSetting) == "1";
    std::vector<TBox> PictureBoxes;
    for (int d = 1; d <= Days && d <= static_cast<int>(Pictures.size()); ++d) {
        const int p = P0 + d - 1, c = p % 7, r = p / 7, k = Pictures[d - 1];
        const int Dx = Margin + (c + 1) * Cw - 60, Dy = r * Rh + 118;
        const int Sx = 18 + 86 * (k % 7), Sy = 14 + 79 * (k / 7);
        PictureBoxes.push_back({Dx, Dy, Dx + 52, Dy + 52});
        int Different = 0;
        for (int y = 0; y < 52; ++y)
            for (int x = 0; x < 52; ++x)
                Different += !(Page(Dx + x, Dy + y) ==
                               (Southern ? Sheet.At(Sx + 51 - x, Sy + 51 - y) : Sheet.At(Sx + x, Sy + y)));
        Check(Different == 0, "day " + std::to_string(d) + " shows picture " + std::to_string(k) +
                                  " (" + std::to_string(Different) + " pixels differ)");
    }

    // The marker of today, when the month is today's: a frame two pixels wide just
    // inside the grey outline of today's cell, drawn over the page in the window only.
    TBox TodayCell{0, 0, 0, 0}, TodayInside{0, 0, 0, 0};
    if (Today >= 1 && Today <= Days) {
        const int p = P0 + Today - 1, c = p % 7, r = p / 7;
        TodayCell = {Margin + c * Cw + 1, 98 + r * Rh + 1, Margin + (c + 1) * Cw, 98 + (r + 1) * Rh};
        TodayInside = {TodayCell.Left + 2, TodayCell.Top + 2, TodayCell.Right - 2, TodayCell.Bottom - 2};
        const TRgb Marker{255, 196, 0};
        for (auto [x, y] : {std::pair{TodayCell.Left, TodayCell.Top}, {TodayCell.Right - 1, TodayCell.Bottom - 1},
                            {TodayCell.Left + 1, TodayCell.Top + 40}, {TodayCell.Left + 50, TodayCell.Bottom - 2}})
            Expect(x, y, Marker, "the marker of today");
    }
    auto InFrame = [&](int x, int y) { return TodayCell.Holds(x, y) && !TodayInside.Holds(x, y); };

    if (!ReferencePath.empty()) {
        const TImage Reference = ReadPpm(ReferencePath);
        Check(Reference.Width == PageWidth && Reference.Height == PageHeight,
              "the reference page is 865 x 581");
        if (Reference.Width == PageWidth && Reference.Height == PageHeight) {
            int Different = 0, FirstX = -1, FirstY = -1;
            for (int y = 0; y < PageHeight; ++y)
                for (int x = 0; x < PageWidth; ++x) {
                    bool Text = false;
                    for (const TBox& Box : Boxes)
                        Text = Text || Box.Holds(x, y);
                    // The host draws the northern view.
                    for (const TBox& Box : PictureBoxes)
                        Text = Text || (Southern && Box.Holds(x, y));
                    if (!Text && !InFrame(x, y) && !(Page(x, y) == Reference.At(x, y)) && Different++ == 0) {
                        FirstX = x;
                        FirstY = y;
                    }
                }
            Check(Different == 0, "outside the text the page equals the host's (" +
                                      std::to_string(Different) + " pixels differ, the first at (" +
                                      std::to_string(FirstX) + ", " + std::to_string(FirstY) + "))");
        }
    }
    return Failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const std::string Command = argc > 1 ? argv[1] : "";
        if (Command == "pe" && argc == 6)
            return CheckPe(argv[2], argv[3], argv[4], argv[5]);
        if (Command == "page" && argc >= 9 && argc <= 11)
            return CheckPage(argv[2], std::stoi(argv[3]), std::stoi(argv[4]), std::stoi(argv[5]),
                             static_cast<unsigned>(std::stoi(argv[6])), argv[7], argv[8],
                             argc >= 10 ? argv[9] : "", argc == 11 ? std::stoi(argv[10]) : 0);
        std::fprintf(stderr,
                     "usage: win_check pe EXE x86|amd64 SHEET.bmp ICON.ico\n"
                     "       win_check page SHOT.ppm X Y YEAR MONTH SHEET.bmp MONTH.txt "
                     "[REFERENCE.ppm [TODAY]]\n");
        return 2;
    } catch (const std::exception& E) {
        std::fprintf(stderr, "win_check: %s\n", E.what());
        return 2;
    }
}
