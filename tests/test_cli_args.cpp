// lunacal-cli's argument parsing: what it accepts and the message for what it does not.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cli/args.h"
#include "leap_years.h"

namespace {

// The message a parse throws, or "" if it accepted the text.
template <typename Parse>
std::string ErrorOf(Parse&& F)
{
    // Runs the parse and turns a thrown cli::UsageError into its message; any other exception is
    // not caught, so it escapes and fails the test instead of being read as an accepted text.
    try {
        F();
    } catch (const cli::UsageError& Error) {
        return Error.what();
    }
    return "";
}

}  // namespace

TEST(CliArgs, AcceptsMonthsDatesAndInstants)
{
    const cli::YearMonth Month = cli::ParseYearMonth("2017-11");
    EXPECT_EQ(Month.Year, 2017);
    EXPECT_EQ(Month.Month, 11);
    const cli::CalendarDate First = cli::ParseMonthOrDate("0001-01");
    EXPECT_EQ(First.Year, 1);
    EXPECT_EQ(First.Day, 1);
    const cli::CalendarDate Last = cli::ParseMonthOrDate("9999-12-31");
    EXPECT_EQ(Last.Day, 31);
    // ParseInstant returns a day count in which 2000-01-01 is 36526.0 and the time of day is the
    // fraction of a day. So 12:00 adds 0.5, and 1992-04-12T06:00:00 is 33706 + 6/24 = 33706.25.
    EXPECT_EQ(cli::ParseInstant("2000-01-01T12:00"), 36526.5);
    EXPECT_EQ(cli::ParseInstant("2000-01-01"), 36526.0);
    EXPECT_EQ(cli::ParseInstant("1992-04-12T06:00:00"), 33706.25);
    // One second is 1/86400 of a day, which a double cannot hold exactly, so this compares within
    // a few ulps rather than exactly.
    EXPECT_DOUBLE_EQ(cli::ParseInstant("2000-01-01T00:00:01"), 36526.0 + 1.0 / 86400);
    // 23:59:59 is 86399 seconds after midnight; the expected value is the day count
    // rtl::EncodeDate gives for 2024-02-29, plus that fraction of a day.
    EXPECT_EQ(cli::ParseInstant("2024-02-29T23:59:59"), rtl::EncodeDate(2024, 2, 29) + 86399.0 / 86400.0);
}

TEST(CliArgs, RejectsWhatIsNoDateNamingTheArgument)
{
    struct Case { const char* Text; const char* Kind; };
    // Kind separates the two errors. "no such month" is for text of the right shape whose month is
    // 00 or 13, or whose year is 0000. "expected" is for the wrong shape: a short field, another
    // separator, a sign, trailing text, an empty string or a full date. Each message must also
    // quote the text as it was given.
    const Case Months[] = {{"2017-13", "no such month"}, {"2017-00", "no such month"}, {"0000-05", "no such month"},
                           {"2017-1", "expected"}, {"17-11", "expected"}, {"2017/11", "expected"},
                           {"abcd-ef", "expected"}, {"", "expected"}, {"2017-11-01", "expected"},
                           {"+017-11", "expected"}, {"2017-11 ", "expected"}};
    for (const Case& c : Months) {
        const std::string Message = ErrorOf([&] { cli::ParseYearMonth(c.Text); });
        EXPECT_NE(Message.find("bad month '" + std::string(c.Text) + "'"), std::string::npos) << Message;
        EXPECT_NE(Message.find(c.Kind), std::string::npos) << Message;
    }
    // For instants, an hour of 24 and a minute or second of 60 are out of range. A bare hour, a
    // space instead of T, a dangling colon, a one-digit hour and a zone suffix are all shape
    // errors.
    const Case Instants[] = {{"2017-02-30", "no such date"}, {"2023-02-29T12:00", "no such date"},
                             {"2017-02-01T24:00", "no such time"}, {"2017-02-01T12:60", "no such time"},
                             {"2017-02-01T12:00:60", "no such time"}, {"2017-02-01T12", "expected"},
                             {"2017-02-01 12:00", "expected"}, {"2017-02-01T12:00:", "expected"},
                             {"2017-02-01T1:00", "expected"}, {"2017-02-01T12:00:00Z", "expected"}};
    for (const Case& c : Instants) {
        const std::string Message = ErrorOf([&] { cli::ParseInstant(c.Text); });
        EXPECT_NE(Message.find("bad instant '" + std::string(c.Text) + "'"), std::string::npos) << Message;
        EXPECT_NE(Message.find(c.Kind), std::string::npos) << Message;
    }
}

TEST(CliArgs, TheLeapDayOfTheLeapYearsOnly)
{
    // Every argument that carries a day: YYYY-02-29 is a date exactly in a leap year.
    struct ParserCase { const char* Name; std::function<void(const std::string&)> Parse; const char* Suffix; };
    const ParserCase Parsers[] = {
        {"date", [](const std::string& Text) { cli::ParseDate(Text); }, ""},
        {"month or date", [](const std::string& Text) { cli::ParseMonthOrDate(Text); }, ""},
        {"instant", [](const std::string& Text) { cli::ParseInstant(Text); }, "T12:00"},
    };
    // Every parser is tried on every year in LeapYearCases; the instant parser gets T12:00
    // appended so that the text is a whole instant.
    for (const ParserCase& p : Parsers)
        for (const LeapYearCase& c : LeapYearCases) {
            char Date[16];
            // %04d pads the year to four digits, so small years are written as YYYY: year 4
            // becomes 0004-02-29.
            std::snprintf(Date, sizeof Date, "%04d-02-29", c.Year);
            const std::string Text = Date + std::string(p.Suffix);
            SCOPED_TRACE(testing::Message() << p.Name << " " << Text << ": " << c.Why);
            const std::string Message = ErrorOf([&] { p.Parse(Text); });
            // For a year that is not leap, the message must quote the whole text, suffix included,
            // followed by "no such date".
            if (c.Gregorian)
                EXPECT_EQ(Message, "");
            else
                EXPECT_NE(Message.find("'" + Text + "': no such date"), std::string::npos) << Message;
        }
    const cli::CalendarDate LeapDay = cli::ParseDate("2000-02-29");
    EXPECT_EQ(LeapDay.Year, 2000);
    EXPECT_EQ(LeapDay.Month, 2);
    EXPECT_EQ(LeapDay.Day, 29);
    // 2000-02-29 is 59 days after 2000-01-01 (31 in January and 28 more), so noon on that day is
    // 36526 + 59 + 0.5.
    EXPECT_EQ(cli::ParseInstant("2000-02-29T12:00"), 36585.5);
}

TEST(CliArgs, CountsArguments)
{
    const std::vector<std::string> Two = {"a", "b"};
    EXPECT_EQ(ErrorOf([&] { cli::ExpectArgumentCount(Two, 2, "X"); }), "");
    EXPECT_EQ(ErrorOf([&] { cli::ExpectArgumentCount(Two, 3, "YYYY-MM"); }), "missing argument: YYYY-MM");
    // With one argument expected and two given, the message quotes the first argument beyond the
    // count.
    EXPECT_EQ(ErrorOf([&] { cli::ExpectArgumentCount(Two, 1, "X"); }), "unexpected argument 'b'");
}
