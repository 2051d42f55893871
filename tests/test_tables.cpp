// The compiled-in coefficient tables and their generator, tools/generate_tables.cmake.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "astro/moon_tables.h"
#include "astro/vsop_tables.h"
#include "run_program.h"

namespace {

const std::string DataDir = LUNACAL_DATA_DIR;

std::vector<std::string> ReadLines(const std::string& Path)
{
    std::ifstream In(Path);
    std::vector<std::string> Lines;
    for (std::string Line; std::getline(In, Line);)
        Lines.push_back(Line);
    return Lines;
}

// The tab-separated fields of the data lines of a table (comment lines dropped).
std::vector<std::vector<std::string>> ReadRows(const std::string& Path)
{
    std::vector<std::vector<std::string>> Rows;
    for (const std::string& Line : ReadLines(Path)) {
        if (Line.empty() || Line[0] == '#')
            continue;
        std::vector<std::string> Fields;
        std::istringstream Text(Line);
        for (std::string Field; std::getline(Text, Field, '\t');)
            Fields.push_back(Field);
        Rows.push_back(Fields);
    }
    return Rows;
}

// The long double nearest to a decimal (glibc's strtold rounds correctly).
long double Decimal(const std::string& Text)
{
    return std::strtold(Text.c_str(), nullptr);
}

// A scratch directory for generator runs, removed afterwards.
class TScratch {
public:
    TScratch()
    {
        char Name[] = "/tmp/lunacal-tables-XXXXXX";
        Dir = mkdtemp(Name);
    }
    ~TScratch() { std::filesystem::remove_all(Dir); }
    std::string Write(const std::string& Name, const std::vector<std::string>& Lines) const
    {
        const std::string Path = Dir + "/" + Name;
        std::ofstream Out(Path);
        for (const std::string& Line : Lines)
            Out << Line << '\n';
        return Path;
    }
    std::string Dir;
};

// CMake wraps the text of a message over lines: back to one line, single spaces.
std::string OneLine(const std::string& Text)
{
    std::string Line;
    for (const char c : Text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            Line += c;
        else if (!Line.empty() && Line.back() != ' ')
            Line += ' ';
    return Line;
}

ProgramResult Generate(const std::vector<std::string>& Definitions)
{
    std::vector<std::string> Args = Definitions;
    Args.push_back("-P");
    Args.push_back(LUNACAL_TABLE_GENERATOR);
    return RunProgram(LUNACAL_CMAKE, Args);
}

// Index of the data line of the VSOP87 file with this coordinate, power and index.
std::size_t VsopLine(const std::vector<std::string>& Lines, const std::string& Key)
{
    for (std::size_t i = 0; i < Lines.size(); ++i)
        if (Lines[i].rfind(Key + "\t", 0) == 0)
            return i;
    ADD_FAILURE() << "no line " << Key;
    return 0;
}

}  // namespace

TEST(Tables, TheDataFilesAreThePublishedOnes)
{
    // The tables are facts, not code: they change only with a new source, and then
    // their digests here change in the same commit. The tests above compare the
    // compiled tables with these files, so a figure changed in a file would otherwise
    // pass them all. The digests are taken when the test runs, by CMake's own SHA-256,
    // from the files as they are then.
    struct DataFile { const char* Name; const char* Sha256; };
    const DataFile Files[] = {
        {"constellation_bounds_b1875.txt", "1f89169f662b8eeb8a15da39ff2a0b089d0a72d6fa21c84ac5753cc863db9e89"},
        {"constellation_names.txt", "781a4d4dee23ab4668896d265d83e783ef6a8d14d83dcb78ca42f2d7b26979a9"},
        {"delta_t_spline.tsv", "5049d839fddaa80d9da2194a42b22641f6f4e0324225cdaaf913e419816846de"},
        {"moon_terms_b.tsv", "2612bbf000aef16cea585eae9711e500b02c6130713ba5b81cfd6b5b14af9b91"},
        {"moon_terms_lr.tsv", "cdaded49636b08e64d1e9839a06525edaf027beeb44304204dfe19e060a0a66d"},
        {"vsop87d_earth.tsv", "8e6bc95c766cd206c0b29218ce8398586335ea5c98bd919a3d8438bb06752a11"},
    };
    std::vector<std::string> Present, Known;
    for (const auto& Entry : std::filesystem::directory_iterator(DataDir))
        Present.push_back(Entry.path().filename().string());
    for (const DataFile& f : Files)
        Known.push_back(f.Name);
    std::sort(Present.begin(), Present.end());
    EXPECT_EQ(Present, Known) << "every data file has its digest here";
    for (const DataFile& f : Files) {
        const std::string Path = DataDir + "/" + f.Name;
        const ProgramResult Result = RunProgram(LUNACAL_CMAKE, {"-E", "sha256sum", Path});
        ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
        EXPECT_EQ(Result.Out, std::string(f.Sha256) + "  " + Path + "\n") << f.Name;
    }
}

TEST(Tables, VsopSeriesHoldEveryPublishedFigureAsTheNearestLongDouble)
{
    // A is compared with the decimal itself scaled by 10^8 in the exponent, so that both
    // sides are the one rounding of the exact decimal.
    struct Coordinate {
        const char* Letter;
        const vsop::TVSOPSeries* Series;
    };
    const Coordinate Coordinates[] = {
        {"L", vsop::EarthLongitude}, {"B", vsop::EarthLatitude}, {"R", vsop::EarthRadius}};
    const auto Rows = ReadRows(DataDir + "/vsop87d_earth.tsv");
    ASSERT_EQ(Rows.size(), 2425u);
    std::size_t Seen = 0;
    for (const Coordinate& c : Coordinates)
        for (std::int32_t Power = 0; Power < vsop::VSOPPowers; ++Power) {
            const vsop::TVSOPSeries& Series = c.Series[Power];
            std::int32_t Count = 0;
            for (const auto& Row : Rows) {
                if (Row[0] != c.Letter || std::stoi(Row[1]) != Power)
                    continue;
                ASSERT_LT(Count, Series.Count) << c.Letter << Power;
                const vsop::TVSOPTerm& Term = Series.Terms[Count];
                EXPECT_EQ(std::stoi(Row[2]), Count);
                EXPECT_EQ(Term.A, Decimal(Row[3] + "e8")) << c.Letter << Power << " " << Count;
                EXPECT_EQ(Term.B, Decimal(Row[4])) << c.Letter << Power << " " << Count;
                EXPECT_EQ(Term.C, Decimal(Row[5])) << c.Letter << Power << " " << Count;
                ++Count;
            }
            EXPECT_EQ(Series.Count, Count) << c.Letter << Power;
            Seen += static_cast<std::size_t>(Count);
        }
    EXPECT_EQ(Seen, Rows.size());
    EXPECT_EQ(vsop::EarthLatitude[5].Count, 0);
    EXPECT_EQ(vsop::EarthLatitude[5].Terms, nullptr);
    // The two figures whose scaling is easiest to get wrong, exactly as literals.
    EXPECT_EQ(vsop::EarthLongitude[0].Terms[0].A, 175347045.673L);
    EXPECT_EQ(vsop::EarthLongitude[0].Terms[1].A, 3341656.456L);
}

TEST(Tables, LunarTermsAreThePublishedRows)
{
    struct Table {
        const char* File;
        const moon::TMoonArguments* Arguments;
        std::vector<const std::int32_t*> Sigmas;
    };
    const Table Tables[] = {
        {"moon_terms_lr.tsv", moon::MoonArgumentsLR, {moon::MoonSigmaL, moon::MoonSigmaR}},
        {"moon_terms_b.tsv", moon::MoonArgumentsB, {moon::MoonSigmaB}},
    };
    for (const Table& t : Tables) {
        const auto Rows = ReadRows(DataDir + "/" + t.File);
        ASSERT_EQ(Rows.size(), moon::MoonTermCount) << t.File;
        for (std::size_t i = 0; i < Rows.size(); ++i) {
            const auto& Row = Rows[i];
            ASSERT_EQ(Row.size(), 5 + t.Sigmas.size()) << t.File << " row " << i + 1;
            const moon::TMoonArguments& a = t.Arguments[i];
            EXPECT_EQ(std::stoi(Row[0]), static_cast<int>(i + 1)) << t.File;
            EXPECT_EQ(a.D, std::stoi(Row[1])) << t.File << " row " << i + 1;
            EXPECT_EQ(a.M, std::stoi(Row[2])) << t.File << " row " << i + 1;
            EXPECT_EQ(a.Mp, std::stoi(Row[3])) << t.File << " row " << i + 1;
            EXPECT_EQ(a.F, std::stoi(Row[4])) << t.File << " row " << i + 1;
            for (std::size_t s = 0; s < t.Sigmas.size(); ++s)
                EXPECT_EQ(t.Sigmas[s][i], std::stol(Row[5 + s])) << t.File << " row " << i + 1;
        }
    }
    // The first rows of Meeus's Tables 47.A and 47.B.
    EXPECT_EQ(moon::MoonSigmaL[0], 6288774);
    EXPECT_EQ(moon::MoonSigmaR[0], -20905355);
    EXPECT_EQ(moon::MoonSigmaB[0], 5128122);
}

TEST(TableGenerator, WritesTheTablesWithTheirProvenance)
{
    const TScratch Scratch;
    struct Case {
        const char* Name;
        std::vector<std::string> Definitions;
        std::string FirstLine;
    };
    const std::string Output = Scratch.Dir + "/tables.cpp";
    const Case Cases[] = {
        {"VSOP87D",
         {"-DTABLES=vsop87d", "-DINPUT=" + DataDir + "/vsop87d_earth.tsv", "-DOUTPUT=" + Output},
         "// Generated by tools/generate_tables.cmake from vsop87d_earth.tsv; do not edit."},
        {"lunar terms",
         {"-DTABLES=moon", "-DINPUT=" + DataDir + "/moon_terms_lr.tsv", "-DINPUT_B=" + DataDir + "/moon_terms_b.tsv",
          "-DOUTPUT=" + Output},
         "// Generated by tools/generate_tables.cmake from moon_terms_lr.tsv and moon_terms_b.tsv; do not edit."},
        {"Delta T",
         {"-DTABLES=delta_t", "-DINPUT=" + DataDir + "/delta_t_spline.tsv", "-DOUTPUT=" + Output},
         "// Generated by tools/generate_tables.cmake from delta_t_spline.tsv; do not edit."},
    };
    for (const Case& c : Cases) {
        const ProgramResult Result = Generate(c.Definitions);
        EXPECT_EQ(Result.ExitCode, 0) << c.Name << ": " << Result.Err;
        const auto Lines = ReadLines(Output);
        ASSERT_FALSE(Lines.empty()) << c.Name;
        EXPECT_EQ(Lines[0], c.FirstLine) << c.Name;
    }
}

TEST(TableGenerator, RefusesAFileOfAnotherShape)
{
    const auto Vsop = ReadLines(DataDir + "/vsop87d_earth.tsv");
    const auto MoonLR = ReadLines(DataDir + "/moon_terms_lr.tsv");
    const auto MoonB = ReadLines(DataDir + "/moon_terms_b.tsv");
    const auto DeltaT = ReadLines(DataDir + "/delta_t_spline.tsv");
    const auto Bounds = ReadLines(DataDir + "/constellation_bounds_b1875.txt");
    const auto Names = ReadLines(DataDir + "/constellation_names.txt");
    using TEdit = std::function<void(std::vector<std::string>&)>;
    // A boundary row of Draco, given other figures.
    const auto Boundary = [](const std::string& With) -> TEdit {
        return [With](std::vector<std::string>& Lines) {
            const auto Row = std::find(Lines.begin(), Lines.end(), " 20.4167 20.6667  67.0000 Dra");
            ASSERT_NE(Row, Lines.end());
            *Row = With;
        };
    };
    const auto Erase = [](const std::string& Key) -> TEdit {
        return [Key](std::vector<std::string>& Lines) { Lines.erase(Lines.begin() + static_cast<long>(VsopLine(Lines, Key))); };
    };
    const auto Replace = [](const std::string& Key, const std::string& With) -> TEdit {
        return [Key, With](std::vector<std::string>& Lines) { Lines[VsopLine(Lines, Key)] = With; };
    };
    struct Case {
        const char* Name;
        const std::vector<std::string>* Base;
        TEdit Edit;
        std::string Message;
    };
    const Case Cases[] = {
        {"a longitude term missing", &Vsop, Erase("L\t0\t558"), "series L0 has 558 terms, the published series 559"},
        {"the last radius series missing", &Vsop,
         [](std::vector<std::string>& Lines) { Lines.resize(Lines.size() - 3); },
         "series R5 has 0 terms, the published series 3"},
        {"a term too many", &Vsop,
         [](std::vector<std::string>& Lines) { Lines.push_back("R\t5\t3\t0.00000000001\t0.00000000000\t0.00000000000"); },
         "series R5 has 4 terms, the published series 3"},
        {"a latitude series of power 5", &Vsop,
         Replace("B\t4\t4", "B\t5\t0\t0.00000000004\t0.79662198849\t6438.49624942560"),
         "the Earth has no series B5"},
        {"two terms exchanged", &Vsop,
         [](std::vector<std::string>& Lines) { std::swap(Lines[VsopLine(Lines, "L\t1\t4")], Lines[VsopLine(Lines, "L\t1\t5")]); },
         "term index 5 of series L1, expected 4"},
        {"series out of order", &Vsop,
         [](std::vector<std::string>& Lines) {
             const std::size_t First = VsopLine(Lines, "B\t0\t0");
             std::rotate(Lines.begin() + static_cast<long>(First), Lines.begin() + static_cast<long>(VsopLine(Lines, "R\t0\t0")), Lines.end());
         },
         "series B0 out of the published order (after R5)"},
        {"ten decimals", &Vsop, Replace("L\t0\t1", "L\t0\t1\t0.0334165645\t4.66925680417\t6283.07584999140"),
         "is not a term"},
        {"a column missing", &Vsop, Replace("R\t2\t7", "R\t2\t7\t0.00000000001\t0.00000000000"), "is not a term"},
        {"a number with a comma", &Vsop, Replace("L\t0\t2", "L\t0\t2\t0,00034894275\t4.62610241759\t12566.15169998280"),
         "is not a term"},
        {"a lunar row missing", &MoonLR, [](std::vector<std::string>& Lines) { Lines.pop_back(); },
         "59 rows, the published table 60"},
        {"lunar rows out of order", &MoonLR,
         [](std::vector<std::string>& Lines) { std::swap(Lines[Lines.size() - 1], Lines[Lines.size() - 2]); },
         "row 60, expected row 59"},
        {"a lunar coefficient missing", &MoonLR, [](std::vector<std::string>& Lines) { Lines.back() = "60\t2\t0\t3\t0\t0"; },
         "is not a row"},
        {"a multiplier out of 8 bits", &MoonLR,
         [](std::vector<std::string>& Lines) { Lines.back() = "60\t2\t0\t300\t0\t0\t0"; }, "multiplier 300 does not fit"},
        {"a Delta T segment missing", &DeltaT,
         [](std::vector<std::string>& Lines) { Lines.erase(Lines.end() - 2); },
         "the segment starts at 2019, the one before ends at 2016"},
        {"a Delta T coefficient missing", &DeltaT,
         [](std::vector<std::string>& Lines) { Lines.back() = "2019\t2022\t69.248\t0.62\t-0.782"; }, "is not a segment"},
        {"an empty Delta T segment", &DeltaT,
         [](std::vector<std::string>& Lines) { Lines.back() = "2019\t2019\t69.248\t0.62\t-0.782\t0.193"; }, "is empty"},
        {"a declination past the pole", &Bounds, Boundary(" 20.4167 20.6667  91.0000 Dra"),
         "declination 91.0000 deg outside -90..90"},
        {"a declination half a degree past the pole", &Bounds, Boundary(" 20.4167 20.6667 -90.5000 Dra"),
         "declination -90.5000 deg outside -90..90"},
        {"a right ascension past 24 h", &Bounds, Boundary(" 20.4167 24.6667  67.0000 Dra"),
         "right ascension 24.6667 h past 24 h"},
        {"a constellation the names do not have", &Bounds, Boundary(" 20.4167 20.6667  67.0000 Drc"),
         "Drc is none of the constellations"},
    };
    for (const Case& c : Cases) {
        const TScratch Scratch;
        std::vector<std::string> Lines = *c.Base;
        c.Edit(Lines);
        const std::string Bad = Scratch.Write("bad.tsv", Lines);
        const std::string Output = Scratch.Dir + "/tables.cpp";
        std::vector<std::string> Definitions;
        if (c.Base == &Vsop)
            Definitions = {"-DTABLES=vsop87d", "-DINPUT=" + Bad, "-DOUTPUT=" + Output};
        else if (c.Base == &DeltaT)
            Definitions = {"-DTABLES=delta_t", "-DINPUT=" + Bad, "-DOUTPUT=" + Output};
        else if (c.Base == &Bounds)
            Definitions = {"-DTABLES=constellations", "-DINPUT=" + Bad, "-DINPUT_B=" + Scratch.Write("b.txt", Names),
                           "-DOUTPUT=" + Output};
        else
            Definitions = {"-DTABLES=moon", "-DINPUT=" + Bad, "-DINPUT_B=" + Scratch.Write("b.tsv", MoonB),
                           "-DOUTPUT=" + Output};
        const ProgramResult Result = Generate(Definitions);
        EXPECT_NE(Result.ExitCode, 0) << c.Name;
        EXPECT_NE(OneLine(Result.Err).find(c.Message), std::string::npos) << c.Name << ": " << Result.Err;
        EXPECT_FALSE(std::filesystem::exists(Output)) << c.Name;
    }
}
