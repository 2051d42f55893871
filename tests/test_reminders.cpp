// The reminders' schedule (app/core/reminders.h) against a fake clock and a table of
// events: the lead, once each, a reminder missed while asleep given once, never a flood
// of old ones, a clock set back, two programs on one log (in memory, and on the log
// file with its lock, app/reminder_log_file.h); the settings' texts, the notices and
// the dialog's units; the autostart entry.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/autostart.h"
#include "app/core/reminders.h"
#include "app/reminder_log_file.h"
#include "app/settings_file.h"
#include "civil/iana_zone.h"
#include "temp_folder.h"

namespace {

using reminders::TChoice;
using reminders::TKind;
using reminders::TNextEvent;
using settings_store::TSetting;
using rtl::TDateTime;

constexpr TDateTime Minute = 1.0L / 1440, Hour = 1.0L / 24;
// 2026-12-24 01:28:13 TT: the full moon of the table (the instant is the test's own).
const TDateTime FullMoon = rtl::EncodeDate(2026, 12, 24) + (1 * 3600 + 28 * 60 + 13) / 86400.0L;

// Events by kind, as a table: the first after an instant, and how often it was asked.
class TTableEvents final : public reminders::IEventSource {
public:
    std::map<TKind, std::vector<TDateTime>> Table;
    int Searches = 0;
    std::optional<TNextEvent> Next(TKind Kind, TDateTime After) override
    {
        ++Searches;
        for (const TDateTime Instant : Table[Kind])
            if (Instant > After)
                return TNextEvent{Kind, Instant, std::string(next_events::KindKey(Kind)), {}};
        return std::nullopt;
    }
};

// The kinds given at one instant.
std::vector<TDateTime> InstantsDue(reminders::TSchedule& Schedule, TDateTime Now)
{
    std::vector<TDateTime> Instants;
    for (const TNextEvent& Event : Schedule.Due(Now))
        Instants.push_back(Event.Instant);
    return Instants;
}

// Daily moonrises from a day before FullMoon, 50 minutes later each day.
std::vector<TDateTime> DailyRises()
{
    std::vector<TDateTime> Rises;
    for (int Day = -1; Day < 20; ++Day)
        Rises.push_back(FullMoon + Day * (1 + 50 * Minute) + 3 * Hour);
    return Rises;
}

TEST(ReminderSchedule, GivenAtTheMinuteOfTheLeadAndOnce)
{
    struct TCase {
        int Lead;
        TDateTime Due;  // the minute the reminder comes
    };
    // The reminder comes at the whole minute in which it falls due (01:28 for 01:28:13).
    for (const TCase& c : {TCase{0, FullMoon - 13.0L / 86400}, TCase{90, FullMoon - 13.0L / 86400 - 90 * Minute},
                           TCase{3 * 1440, FullMoon - 13.0L / 86400 - 3}}) {
        SCOPED_TRACE(c.Lead);
        TTableEvents Events;
        Events.Table[TKind::Full] = {FullMoon - 30, FullMoon, FullMoon + 29.5L};
        reminders::TMemoryLog Log;
        reminders::TSchedule Schedule(Events, Log);
        Schedule.SetChoice({{TKind::Full}, c.Lead});
        EXPECT_TRUE(InstantsDue(Schedule, c.Due - Minute).empty());
        EXPECT_EQ(InstantsDue(Schedule, c.Due), std::vector<TDateTime>{FullMoon});
        // Never again: the next minutes, the event's own minute, after it.
        for (const TDateTime Later : {c.Due + Minute, FullMoon, FullMoon + 30 * Minute})
            EXPECT_TRUE(InstantsDue(Schedule, Later).empty());
        // The next one in its turn.
        EXPECT_EQ(InstantsDue(Schedule, c.Due + 29.5L), std::vector<TDateTime>{FullMoon + 29.5L});
    }
}

TEST(ReminderSchedule, NothingChosenAsksNothing)
{
    TTableEvents Events;
    Events.Table[TKind::Full] = {FullMoon};
    reminders::TMemoryLog Log;
    reminders::TSchedule Schedule(Events, Log);
    EXPECT_TRUE(Schedule.Due(FullMoon).empty());
    EXPECT_EQ(Events.Searches, 0);
    EXPECT_TRUE(Log.Entries().empty());
}

// Asleep or off when it fell due: given at the first minute after while the event is
// ahead or at most an hour past, never after.
TEST(ReminderSchedule, MissedWhileAsleepGivenOnceWithinTheHour)
{
    struct TCase {
        TDateTime Wake;
        bool Given;
    };
    for (const TCase& c : {TCase{FullMoon - 2 * Hour, true}, TCase{FullMoon + 5 * Minute, true},
                           TCase{FullMoon + 59 * Minute, true}, TCase{FullMoon + 61 * Minute, false},
                           TCase{FullMoon + 3, false}}) {
        SCOPED_TRACE(static_cast<double>((c.Wake - FullMoon) * 1440));
        TTableEvents Events;
        Events.Table[TKind::Full] = {FullMoon, FullMoon + 29.5L};
        reminders::TMemoryLog Log;
        reminders::TSchedule Schedule(Events, Log);
        Schedule.SetChoice({{TKind::Full}, 6 * 60});
        EXPECT_EQ(InstantsDue(Schedule, c.Wake).size(), c.Given ? 1u : 0u);
        EXPECT_TRUE(InstantsDue(Schedule, c.Wake + Minute).empty());
    }
}

// A lead of days over a daily kind: a long sleep leaves several due at once; the
// nearest is given, the others marked only; then one a day as they fall due.
TEST(ReminderSchedule, NoFloodAfterALongSleep)
{
    TTableEvents Events;
    Events.Table[TKind::Moonrise] = DailyRises();
    Events.Table[TKind::Full] = {FullMoon};
    reminders::TMemoryLog Log;
    reminders::TSchedule Schedule(Events, Log);
    Schedule.SetChoice({{TKind::Full, TKind::Moonrise}, 3 * 1440});
    const std::vector<TDateTime>& Rises = Events.Table[TKind::Moonrise];
    // Waking at FullMoon: the full moon and the rises of the next three days are due;
    // one of each kind, the nearest first.
    EXPECT_EQ(InstantsDue(Schedule, FullMoon - Hour / 2), (std::vector<TDateTime>{FullMoon, Rises[1]}));
    EXPECT_TRUE(InstantsDue(Schedule, FullMoon).empty());
    // The next rise falls due in its turn, alone.
    const TDateTime Next = Rises[4] - 3;
    EXPECT_TRUE(InstantsDue(Schedule, Next - 2 * Minute).empty());
    EXPECT_EQ(InstantsDue(Schedule, Next), std::vector<TDateTime>{Rises[4]});
}

// The wall clock set back a day: what was found is searched anew, and what was given
// stays given.
TEST(ReminderSchedule, ClockSetBack)
{
    TTableEvents Events;
    Events.Table[TKind::Sunset] = {FullMoon - 1, FullMoon, FullMoon + 1};
    reminders::TMemoryLog Log;
    reminders::TSchedule Schedule(Events, Log);
    Schedule.SetChoice({{TKind::Sunset}, 0});
    EXPECT_EQ(InstantsDue(Schedule, FullMoon), std::vector<TDateTime>{FullMoon});
    EXPECT_EQ(InstantsDue(Schedule, FullMoon - 1), std::vector<TDateTime>{FullMoon - 1});
    EXPECT_TRUE(InstantsDue(Schedule, FullMoon).empty());
}

// Two programs at the same minute give each reminder once between them, on a log in
// memory and on the log file; a program started anew (a restart) gives none again.
TEST(ReminderSchedule, TwoProgramsAndARestartGiveItOnce)
{
    TTempFolder Folder("lunacal-reminders");
    const std::string Path = Folder.Path.string() + "/Lunacal/reminders-given";
    reminders::TMemoryLog Memory;
    reminder_log_file::TFileLog FileA(Path), FileB(Path), FileC(Path);
    struct TLogs {
        reminders::IGivenLog& A;
        reminders::IGivenLog& B;
        reminders::IGivenLog& Restart;
    };
    for (const TLogs& Logs : {TLogs{Memory, Memory, Memory}, TLogs{FileA, FileB, FileC}}) {
        TTableEvents Events;
        Events.Table[TKind::Full] = {FullMoon};
        Events.Table[TKind::New] = {FullMoon + 14.8L};
        reminders::TSchedule A(Events, Logs.A), B(Events, Logs.B);
        A.SetChoice({{TKind::Full, TKind::New}, 15 * 1440});
        B.SetChoice(A.Choice());
        const TDateTime Now = FullMoon - 2 * Hour;
        const std::size_t Given = A.Due(Now).size() + B.Due(Now).size();
        EXPECT_EQ(Given, 2u);
        reminders::TSchedule Restarted(Events, Logs.Restart);
        Restarted.SetChoice(A.Choice());
        EXPECT_TRUE(Restarted.Due(Now + Minute).empty());
    }
    EXPECT_EQ(FileA.Problem(), "");
    struct stat Info {};
    ASSERT_EQ(stat(Path.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 0777, 0600u);
    EXPECT_EQ(Folder.Entries(), std::vector<std::string>{"Lunacal"});
}

// A log that is not this user's regular file (a link, a folder) is neither read nor
// replaced: the reminder comes once this run, and the log says why.
TEST(ReminderSchedule, AnUnsafeLogIsLeftAlone)
{
    TTempFolder Folder("lunacal-reminders");
    std::filesystem::create_directories(Folder.Path.string() + "/Lunacal");
    const std::string Path = Folder.Path.string() + "/Lunacal/reminders-given";
    const std::string Elsewhere = Folder.Path.string() + "/elsewhere";
    std::ofstream(Elsewhere) << "precious\n";
    std::filesystem::create_symlink(Elsewhere, Path);
    reminder_log_file::TFileLog Log(Path);
    TTableEvents Events;
    Events.Table[TKind::Full] = {FullMoon};
    reminders::TSchedule Schedule(Events, Log);
    Schedule.SetChoice({{TKind::Full}, 0});
    EXPECT_EQ(Schedule.Due(FullMoon).size(), 1u);
    EXPECT_TRUE(Schedule.Due(FullMoon + Minute).empty());
    EXPECT_NE(Log.Problem(), "");
    std::ifstream In(Elsewhere);
    std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Text, "precious\n");
    EXPECT_TRUE(std::filesystem::is_symlink(Path));
}

TEST(ReminderTexts, KindsAndLeadAsKept)
{
    EXPECT_EQ(reminders::KindsText({TKind::EclipseSeen, TKind::Full, TKind::New}), "new,full,eclipse-seen");
    EXPECT_EQ(reminders::ParseKinds(" full, new ,full,eclipse-seen"),
              (std::vector<TKind>{TKind::New, TKind::Full, TKind::EclipseSeen}));
    EXPECT_EQ(reminders::ParseKinds(""), std::vector<TKind>{});
    for (const char* Bad : {"full,harvest", "full,", ",", "Full"})
        EXPECT_FALSE(reminders::ParseKinds(Bad)) << Bad;
    EXPECT_EQ(reminders::ParseLead("0"), 0);
    EXPECT_EQ(reminders::ParseLead(" 10080 "), 10080);
    for (const char* Bad : {"-5", "1000000000", "10081", "", "15m", "1.5", "0x10"})
        EXPECT_FALSE(reminders::ParseLead(Bad)) << Bad;
    // Every kind's key is read back.
    for (const reminders::TKindName& Each : reminders::KindNames)
        EXPECT_EQ(reminders::ParseKinds(next_events::KindKey(Each.Kind)), std::vector<TKind>{Each.Kind});
    EXPECT_EQ(reminders::KindNames.size(), static_cast<std::size_t>(next_events::KindCount));
}

TEST(ReminderTexts, TheLogReadBack)
{
    const std::vector<reminders::TGiven> Entries = {{TKind::Full, FullMoon}, {TKind::LunarDay, FullMoon + 0.3L}};
    const std::string Text = reminders::LogText(Entries);
    const std::vector<reminders::TGiven> Read = reminders::ParseLog(Text + "garbage\nfull x\nharvest 1.0\n");
    ASSERT_EQ(Read.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Read[i].Kind, Entries[i].Kind);
        EXPECT_NEAR(static_cast<double>(Read[i].Instant), static_cast<double>(Entries[i].Instant), 1e-8);
    }
}

TEST(ReminderTexts, NoticeNamesTheEventItsLocalTimeAndPlace)
{
    const auto Moscow = civil::TIanaZone::Named("Europe/Moscow");
    // 01:28:13 TT is 01:27:04 UT, 04:27 in Moscow (UTC+3).
    const TNextEvent Full{TKind::Full, FullMoon, "Полнолуние", "суперлуние"};
    EXPECT_EQ(reminders::NoticeOf(Full, FullMoon - Hour, "Москва", *Moscow),
              (reminders::TNotice{"Полнолуние", "в 04:27, Москва; суперлуние"}));
    // On another local day: its date.
    const TNextEvent Rise{TKind::Moonrise, FullMoon + 1, "Восход Луны", {}};
    EXPECT_EQ(reminders::NoticeOf(Rise, FullMoon, "Москва", *Moscow).Body, "25 декабря в 04:27, Москва");
}

TEST(ReminderTexts, TimeLeftAndTheDialogsLead)
{
    EXPECT_EQ(reminders::TimeLeftText(4 * 86400 + 3600), "4 дн.");
    EXPECT_EQ(reminders::TimeLeftText(5 * 3600 + 59), "5 ч");
    EXPECT_EQ(reminders::TimeLeftText(12 * 60 + 30), "12 мин");
    EXPECT_EQ(reminders::TimeLeftText(10), "1 мин");
    struct TCase {
        int Lead;
        bool AtMoment;
        int Count;
        std::size_t Unit;
    };
    for (const TCase& c : {TCase{0, true, 0, 0}, TCase{15, false, 15, 0}, TCase{120, false, 2, 1},
                           TCase{90, false, 90, 0}, TCase{10080, false, 7, 2}}) {
        const reminders::TLeadShown Shown = reminders::ShownLead(c.Lead);
        EXPECT_EQ(Shown.AtMoment, c.AtMoment);
        EXPECT_EQ(Shown.Count, c.Count);
        EXPECT_EQ(Shown.Unit, c.Unit);
        EXPECT_EQ(reminders::LeadOf(Shown.AtMoment, Shown.Count, Shown.Unit), c.Lead);
    }
    EXPECT_FALSE(reminders::LeadOf(false, 8, 2));
    EXPECT_FALSE(reminders::LeadOf(false, 0, 0));
    EXPECT_EQ(reminders::LeadOf(true, 99, 2), 0);
}

// The settings file's [reminders] and the icon: read, saved, and a value not read is
// the default, said, and kept in the file through a save of another setting.
TEST(ReminderSettings, ReadSavedAndBadValuesKept)
{
    const settings_file::TSettings Good = settings_file::ParseSettings(
        "[reminders]\nkinds=\"full,new,eclipse-seen\"\nlead-minutes=90\n[view]\ntray-icon=true\n");
    EXPECT_EQ(Good.Reminders, (TChoice{{TKind::New, TKind::Full, TKind::EclipseSeen}, 90}));
    EXPECT_TRUE(Good.Tray);
    EXPECT_TRUE(Good.Unread.empty());
    EXPECT_TRUE(settings_file::ParseSettings("").Reminders.Empty());

    struct TCase {
        const char* Text;
        std::size_t Unread;
    };
    for (const TCase& c : {TCase{"[reminders]\nkinds=full,harvest\nlead-minutes=-5\n", 2},
                           TCase{"[reminders]\nkinds=full\nlead-minutes=1000000000\n", 1},
                           TCase{"[view]\ntray-icon=maybe\n", 1}}) {
        SCOPED_TRACE(c.Text);
        const settings_file::TSettings Read = settings_file::ParseSettings(c.Text);
        EXPECT_EQ(Read.Unread.size(), c.Unread);
        EXPECT_EQ(Read.Reminders.LeadMinutes, 0);
        EXPECT_FALSE(Read.Tray);
        // Through a save of another setting, and of its own as read (the file holds it
        // then: nothing is written).
        TTempFolder Folder("lunacal-reminders");
        const std::string Path = Folder.Path.string() + "/lunacal.conf";
        std::ofstream(Path) << c.Text;
        settings_file::TSettings Changed = Read;
        Changed.View = view_choice::TViewChoice::South;
        for (const TSetting Which : {TSetting::View, TSetting::Reminders, TSetting::TrayIcon}) {
            ASSERT_EQ(settings_file::Save(Path, Changed, Which), "");
            const std::string Kept = [&] {
                std::ifstream In(Path);
                return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
            }();
            EXPECT_NE(Kept.find(c.Text), std::string::npos) << Kept;
        }
    }

    // Chosen anew: written, and read back.
    TTempFolder Folder("lunacal-reminders");
    const std::string Path = Folder.Path.string() + "/lunacal.conf";
    std::ofstream(Path) << "[reminders]\nkinds=harvest\n";
    settings_file::TSettings Chosen;
    Chosen.Reminders = {{TKind::Full, TKind::Moonrise}, 10080};
    Chosen.Tray = true;
    // The icon's save writes the icon alone; the reminders' both their keys.
    ASSERT_EQ(settings_file::Save(Path, Chosen, TSetting::TrayIcon), "");
    EXPECT_EQ(settings_file::Load(Path).Settings.Unread.size(), 1u);
    EXPECT_TRUE(settings_file::Load(Path).Settings.Tray);
    ASSERT_EQ(settings_file::Save(Path, Chosen, TSetting::Reminders), "");
    const settings_file::TLoaded Loaded = settings_file::Load(Path);
    EXPECT_EQ(Loaded.Settings.Reminders, Chosen.Reminders);
    EXPECT_TRUE(Loaded.Settings.Tray);
    EXPECT_TRUE(Loaded.Settings.Unread.empty());
    EXPECT_EQ(settings_store::ChangeOf(Chosen, TSetting::Reminders),
              (settings_store::TChange{"reminders", {{"kinds", "full,moonrise"}, {"lead-minutes", "10080"}}}));
}

// The start at login: the entry written (its folders made), read as there, removed; a
// symbolic link at its path is neither followed nor replaced nor removed.
TEST(ReminderSettings, TheAutostartEntry)
{
    TTempFolder Folder("lunacal-autostart");
    const std::string Path = Folder.Path.string() + "/config/autostart/lunacal.desktop";
    EXPECT_FALSE(autostart::Enabled(Path));
    ASSERT_EQ(autostart::Set(Path, true), "");
    EXPECT_TRUE(autostart::Enabled(Path));
    std::ifstream In(Path);
    const std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    EXPECT_NE(Text.find("\nExec=lunacal --tray\n"), std::string::npos);
    EXPECT_EQ(Text.rfind("[Desktop Entry]\n", 0), 0u);
    ASSERT_EQ(autostart::Set(Path, false), "");
    EXPECT_FALSE(std::filesystem::exists(Path));
    EXPECT_TRUE(std::filesystem::is_empty(Folder.Path / "config/autostart"));  // no temporary file left

    const std::string Elsewhere = Folder.Path.string() + "/elsewhere";
    std::ofstream(Elsewhere) << "precious\n";
    std::filesystem::create_symlink(Elsewhere, Path);
    EXPECT_FALSE(autostart::Enabled(Path));
    EXPECT_NE(autostart::Set(Path, true), "");
    EXPECT_NE(autostart::Set(Path, false), "");
    EXPECT_TRUE(std::filesystem::is_symlink(Path));
    EXPECT_EQ(std::filesystem::file_size(Elsewhere), 9u);
}

}  // namespace
