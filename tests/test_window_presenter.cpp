// The window presenter (app/core/window_presenter.h) against a fake view: what both
// windows do, without a display. The keys, the wheel, the click and the selection;
// the menu's commands through the view; the place change, its zone and its saving; the
// settings' warning said once; the panel's, the caption's and the accessible texts;
// the place dialog's rules (app/core/place_dialog_model.h). The expected dates follow
// from the calendar; the texts are the window's own, kept to catch a change; the times
// at a place of another zone are checked against day details made in that zone.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/page_geometry.h"
#include "app/core/place_dialog_model.h"
#include "app/core/settings_store.h"
#include "app/core/window_presenter.h"
#include "app/settings_file_store.h"
#include "app/uzeffor_russ.h"
#include "civil/iana_zone.h"
#include "places/place_search.h"
#include "run_program.h"
#include "temp_folder.h"

namespace {

using window_core::TCommand;
using window_core::TDate;
using window_core::TKey;
using window_presenter::TPageRect;
using window_presenter::TWindowPresenter;

constexpr TDate FixedToday{2026, 12, 24};
// 2026-12-24 09:00 at Moscow (UTC+3), UT.
const rtl::TDateTime FixedNow = rtl::EncodeDate(2026, 12, 24) + 6.0 / 24;

// Records what the presenter asks of a form; its dialogs answer what the test queued.
class TFakeView final : public window_presenter::IWindowView {
public:
    std::vector<TDate> Picker;
    int Invalidations = 0, TextsDue = 0;
    std::string Panel[2], Caption, PageName, Description;
    std::vector<std::string> LiveLines;
    std::vector<window_presenter::TSelection> Selections;
    std::optional<bool> SouthernChecked;
    std::optional<view_choice::TViewChoice> ViewChecked;
    std::vector<std::string> Warnings, Errors;
    std::optional<std::string> SaveAnswer;
    std::string AskedFileName, WrittenTo, WriteProblem;
    window_presenter::TPrinted PrintAnswer = window_presenter::TPrinted::Cancelled;
    std::optional<window_core::TAboutText> About;
    std::function<place_dialog_model::TOutcome(place_dialog_model::TPlaceDialogModel&)> PlaceAnswer;
    std::string DialogZoneButton;

    void SetPickerDate(const TDate& Date) override { Picker.push_back(Date); }
    void InvalidatePage() override { ++Invalidations; }
    void MonthTextsDue() override { ++TextsDue; }
    void SetPanelLines(const std::string& First, const std::string& Second) override
    {
        Panel[0] = First;
        Panel[1] = Second;
    }
    void SetPlaceCaption(const std::string& Text) override { Caption = Text; }
    void SetLiveLine(const std::string& Line) override { LiveLines.push_back(Line); }
    void SetPageName(const std::string& Name) override { PageName = Name; }
    void SetPageDescription(const std::string& Text) override { Description = Text; }
    void SelectionChanged(const window_presenter::TSelection& Selection) override { Selections.push_back(Selection); }
    void SetViewChecked(view_choice::TViewChoice Choice, bool Southern) override
    {
        ViewChecked = Choice;
        SouthernChecked = Southern;
    }
    std::optional<std::string> AskSaveFileName(const std::string& Suggested) override
    {
        AskedFileName = Suggested;
        return SaveAnswer;
    }
    std::string WritePage(const std::string& Path) override
    {
        WrittenTo = Path;
        return WriteProblem;
    }
    window_presenter::TPrinted PrintPage() override { return PrintAnswer; }
    void ShowAbout(const window_core::TAboutText& Text) override { About = Text; }
    place_dialog_model::TOutcome AskPlace(place_dialog_model::TPlaceDialogModel& Model) override
    {
        DialogZoneButton = Model.ZoneButtonText();
        return PlaceAnswer ? PlaceAnswer(Model) : place_dialog_model::TOutcome{};
    }
    void Warn(const std::string& Text) override { Warnings.push_back(Text); }
    void ShowError(const std::string& Text) override { Errors.push_back(Text); }

    std::vector<reminders::TNotice> Notices;
    std::optional<bool> TrayShown;
    int TrayPicture = -1;
    bool TraySouthern = false;
    std::string TrayToolTip;
    std::optional<reminders::TChoice> RemindersAnswer;
    std::map<TCommand, bool> Checked;
    bool Autostart = false;
    std::string AutostartProblem;
    void Notify(const reminders::TNotice& Notice) override { Notices.push_back(Notice); }
    void ShowTrayIcon(bool Shown) override { TrayShown = Shown; }
    void SetTrayIcon(int Picture, bool Southern, const std::string& ToolTip) override
    {
        TrayPicture = Picture;
        TraySouthern = Southern;
        TrayToolTip = ToolTip;
    }
    std::optional<reminders::TChoice> AskReminders(const reminders::TChoice&) override { return RemindersAnswer; }
    void SetCommandChecked(TCommand Command, bool On) override { Checked[Command] = On; }
    bool StartsAtLogin() override { return Autostart; }
    std::string SetStartAtLogin(bool On) override
    {
        if (AutostartProblem.empty())
            Autostart = On;
        return AutostartProblem;
    }
    std::vector<day_view::TDayView> DayViews;
    void ShowDayView(const day_view::TDayView& View) override { DayViews.push_back(View); }
};

// A window in Europe/Moscow on FixedToday at FixedNow (its clocks set by the test), its
// settings in memory (or in the store given), its zones tzdata's.
struct TWindow {
    std::unique_ptr<civil::TIanaZone> Zone = civil::TIanaZone::Named("Europe/Moscow");
    rtl::TDateTime Now = FixedNow;
    TDate Today = FixedToday;
    TFakeView View;
    settings_store::TMemoryStore Store;
    TWindowPresenter Presenter;

    explicit TWindow(TDate OpenOn = {2026, 12, 5}, settings_store::TSettings Settings = {},
                     std::string SaveProblem = {}, settings_store::ISettingsStore* Other = nullptr)
        : Store(std::move(Settings), std::move(SaveProblem)),
          Presenter(View, Other != nullptr ? *Other : Store,
                    {window_core::QtPickerRange, OpenOn, [this] { return Today; }, Zone.get(), "Europe/Moscow",
                     [](std::string_view Name) -> std::unique_ptr<timescale::TZoneOffsets> {
                         return civil::TIanaZone::Named(Name);
                     },
                     "9.9", [this] { return Now; }})
    {
        Presenter.Open();
    }
};

places::TPlace NewYork()
{
    places::TPlace Place = *places::ZonePlace("America/New_York");
    Place.Origin = places::TPlaceOrigin::NameSearch;
    return Place;
}

// The tooltip's moonrise line ("Восход …").
std::string RiseLine(const std::string& Text)
{
    const std::size_t At = Text.find("Восход");
    return At == std::string::npos ? std::string() : Text.substr(At, Text.find('\n', At) - At);
}

std::string LastLine(const std::string& Text)
{
    return Text.substr(Text.rfind('\n') + 1);
}

}  // namespace

TEST(WindowPresenter, OpensWithItsTextsAndThePickersDate)
{
    TWindow Window;
    EXPECT_EQ(Window.View.Picker, (std::vector<TDate>{{2026, 12, 5}}));
    EXPECT_EQ(Window.View.PageName, "Декабрь 2026");
    EXPECT_EQ(Window.View.Caption, "Место наблюдения: Москва");
    EXPECT_EQ(Window.View.SouthernChecked, false);
    ASSERT_EQ(Window.View.TextsDue, 1);
    Window.Presenter.UpdateMonthTexts();
    EXPECT_NE(Window.View.Panel[0].find("Новолуние"), std::string::npos) << Window.View.Panel[0];
    EXPECT_NE(Window.View.Description.find("Полнолуние"), std::string::npos);
    // The month's texts are due once per month shown, not per day.
    Window.Presenter.PickerChanged({2026, 12, 6});
    Window.Presenter.PageShown();
    EXPECT_EQ(Window.View.TextsDue, 1);
    Window.Presenter.FirstActivation();
    EXPECT_EQ(Window.View.Picker.back(), (TDate{2026, 12, 5})) << "the opening date, as the form activates";
}

TEST(WindowPresenter, KeysWheelAndClickMoveTheDateAndThePicker)
{
    struct TCase {
        const char* What;
        TKey Key;
        bool Control, OnPage, Taken;
        TDate After;
    } const Cases[] = {
        {"PageDown", TKey::PageDown, false, false, true, {2027, 1, 5}},
        {"PageUp", TKey::PageUp, false, false, true, {2026, 11, 5}},
        {"Ctrl+PageDown", TKey::PageDown, true, false, true, {2027, 12, 5}},
        {"Ctrl+PageUp", TKey::PageUp, true, true, true, {2025, 12, 5}},
        {"Home", TKey::Home, false, false, true, FixedToday},
        {"Ctrl+Home is the picker's", TKey::Home, true, false, false, {2026, 12, 5}},
        {"Left outside the page is the picker's", TKey::Left, false, false, false, {2026, 12, 5}},
        {"Left on the page", TKey::Left, false, true, true, {2026, 12, 4}},
        {"Right on the page", TKey::Right, false, true, true, {2026, 12, 6}},
        {"Up on the page", TKey::Up, false, true, true, {2026, 11, 28}},
        {"Down on the page", TKey::Down, false, true, true, {2026, 12, 12}},
        {"Ctrl+Down on the page", TKey::Down, true, true, false, {2026, 12, 5}},
    };
    for (const TCase& c : Cases) {
        SCOPED_TRACE(c.What);
        TWindow Window;
        const bool Taken = c.OnPage ? Window.Presenter.PageKey(c.Key, c.Control) : Window.Presenter.Key(c.Key, c.Control);
        EXPECT_EQ(Taken, c.Taken);
        EXPECT_EQ(Window.Presenter.Shown(), c.After);
        EXPECT_EQ(Window.View.Picker.back(), c.After);
        EXPECT_EQ(Window.View.Invalidations > 0, c.Taken);
    }

    TWindow Window;
    Window.Presenter.Wheel(60);
    EXPECT_EQ(Window.Presenter.Shown(), (TDate{2026, 12, 5})) << "half a notch";
    Window.Presenter.Wheel(60);
    EXPECT_EQ(Window.Presenter.Shown(), (TDate{2026, 11, 5})) << "a notch away: a month back";
    Window.Presenter.Wheel(-240);
    EXPECT_EQ(Window.Presenter.Shown(), (TDate{2027, 1, 5}));
    EXPECT_EQ(Window.View.Picker.back(), (TDate{2027, 1, 5}));

    // January 2027 begins on a Friday: its 1st is the grid's sixth cell.
    const TPageRect First = Window.Presenter.CellRect(1);
    const vcl::TRect Grid = uzeffor_russ::GridCellRect(5, page_geometry::PageWidth, page_geometry::PageHeight);
    EXPECT_EQ(First, (TPageRect{Grid.Left, Grid.Top, Grid.Right - 1, Grid.Bottom - 1}));
    EXPECT_EQ(Window.Presenter.DayAt(First.Left, First.Top), 1);
    EXPECT_EQ(Window.Presenter.DayAt(First.Right, First.Top), 2) << "the outline is the next cell's";
    EXPECT_EQ(Window.Presenter.DayAt(5, 5), 0) << "the header";
    const TPageRect Last = Window.Presenter.CellRect(31);
    Window.Presenter.Click(Last.Left + 3, Last.Top + 3);
    EXPECT_EQ(Window.Presenter.Shown(), (TDate{2027, 1, 31}));
    EXPECT_EQ(Window.View.Picker.back(), (TDate{2027, 1, 31}));
    const std::size_t Pushed = Window.View.Picker.size();
    Window.Presenter.Click(5, 5);
    EXPECT_EQ(Window.Presenter.Shown(), (TDate{2027, 1, 31})) << "no day there";
    EXPECT_EQ(Window.View.Picker.size(), Pushed);
}

TEST(WindowPresenter, APickedDateIsShownWithoutBeingPushedBack)
{
    TWindow Window;
    const std::size_t Pushed = Window.View.Picker.size();
    Window.Presenter.PickerChanged({2030, 5, 17});
    EXPECT_EQ(Window.Presenter.Shown(), (TDate{2030, 5, 17}));
    EXPECT_EQ(Window.View.Picker.size(), Pushed) << "the picker has it already";
    Window.Presenter.PickerChanged({99, 5, 17});
    EXPECT_EQ(Window.Presenter.Shown(), (TDate{2030, 5, 17})) << "outside the range: the last whole date";
    Window.Presenter.PickerChanged({2030, 2, 30});
    EXPECT_EQ(Window.Presenter.Shown(), (TDate{2030, 5, 17}));
}

TEST(WindowPresenter, TheSelectionWithItsNameDetailsAndFrames)
{
    TWindow Window({2026, 12, 23});
    EXPECT_TRUE(Window.Presenter.SelectionBars().empty()) << "without the focus";
    ASSERT_EQ(Window.Presenter.TodayBars().size(), 4u);
    // Inside the grey outline: a pixel in from each side of the whole cell.
    EXPECT_EQ(Window.Presenter.TodayFrame().Width(), Window.Presenter.CellRect(24).Width() - 1);

    Window.Presenter.SetPageFocus(true);
    ASSERT_FALSE(Window.View.Selections.empty());
    window_presenter::TSelection Said = Window.View.Selections.back();
    EXPECT_TRUE(Said.Focus);
    EXPECT_EQ(Said.Day, 23);
    EXPECT_EQ(Said.Name, "23 декабря 2026, среда");
    EXPECT_EQ(Said.Cell, Window.Presenter.CellRect(23));
    EXPECT_EQ(Said.Details.substr(0, Said.Details.find('\n')), "23 декабря 2026, среда");
    EXPECT_EQ(Window.Presenter.SelectionBars().size(), 4u);

    Window.Presenter.PageKey(TKey::Right, false);
    Said = Window.View.Selections.back();
    EXPECT_EQ(Said.Name, "24 декабря 2026, четверг, сегодня");
    EXPECT_EQ(Said.Details, Window.Presenter.DayToolTip(24));

    Window.Presenter.SetPageFocus(false);
    EXPECT_FALSE(Window.View.Selections.back().Focus);
    EXPECT_TRUE(Window.View.Selections.back().Details.empty()) << "no details made without the focus";
    EXPECT_TRUE(Window.Presenter.SelectionBars().empty());
    Window.Presenter.Key(TKey::PageDown, false);
    EXPECT_TRUE(Window.Presenter.TodayBars().empty()) << "January has not today";
}

TEST(WindowPresenter, TheCellNamesAgreeWithTheTooltipsFirstLines)
{
    TWindow Window({2024, 2, 1});
    for (int Day = 1; Day <= 29; ++Day) {
        const std::string Tip = Window.Presenter.DayToolTip(Day);
        EXPECT_EQ(Window.Presenter.CellName(Day), Tip.substr(0, Tip.find('\n'))) << Day;
    }
    EXPECT_EQ(Window.Presenter.CellName(30), "");
    EXPECT_EQ(Window.Presenter.DayToolTip(30), "");
}

TEST(WindowPresenter, CommandsGoThroughTheView)
{
    TWindow Window({2027, 3, 8});
    Window.Presenter.Command(TCommand::Save);
    EXPECT_EQ(Window.View.AskedFileName, "lunacal-2027-03.png");
    EXPECT_EQ(Window.View.WrittenTo, "") << "cancelled";

    Window.View.SaveAnswer = "/tmp/page.png";
    Window.View.WriteProblem = "No space left on device";
    Window.Presenter.Command(TCommand::Save);
    EXPECT_EQ(Window.View.WrittenTo, "/tmp/page.png");
    ASSERT_EQ(Window.View.Warnings.size(), 1u);
    EXPECT_EQ(Window.View.Warnings[0], "Страница не сохранена в /tmp/page.png: No space left on device");

    Window.View.PrintAnswer = window_presenter::TPrinted::Printed;
    Window.Presenter.Command(TCommand::Print);
    Window.View.PrintAnswer = window_presenter::TPrinted::Failed;
    Window.Presenter.Command(TCommand::Print);
    ASSERT_EQ(Window.View.Warnings.size(), 2u);
    EXPECT_EQ(Window.View.Warnings[1], "Печать не удалась.");

    Window.Presenter.Command(TCommand::About);
    ASSERT_TRUE(Window.View.About);
    EXPECT_EQ(Window.View.About->Version, "9.9");

    Window.Presenter.Command(TCommand::Today);
    EXPECT_EQ(Window.Presenter.Shown(), FixedToday);
    EXPECT_EQ(Window.View.Picker.back(), FixedToday);

    Window.Presenter.Command(TCommand::Southern);
    EXPECT_TRUE(Window.Presenter.Southern());
    EXPECT_EQ(Window.View.SouthernChecked, true);
    EXPECT_EQ(Window.View.ViewChecked, view_choice::TViewChoice::South);
    EXPECT_EQ(Window.Store.Kept().View, view_choice::TViewChoice::South);
    Window.Presenter.Command(TCommand::ViewFromPlace);
    EXPECT_EQ(Window.Store.Kept().View, view_choice::TViewChoice::FromPlace);
    EXPECT_EQ(Window.View.SouthernChecked, false) << "Moscow is seen from the north";
}

// The view follows the place's latitude while it is "as seen from the place": a southern
// place turns the pictures (the page drawn anew), a northern one turns them back; the
// choice of the north or the south holds whatever the place, and is saved.
TEST(WindowPresenter, TheViewFollowsThePlaceUnlessNorthOrSouthIsChosen)
{
    using view_choice::TViewChoice;
    places::TPlace Sydney = *places::ZonePlace("Australia/Sydney");
    Sydney.Origin = places::TPlaceOrigin::NameSearch;
    TWindow Window;
    EXPECT_EQ(Window.View.ViewChecked, TViewChoice::FromPlace) << "the default";
    EXPECT_FALSE(Window.Presenter.Southern());
    const int Before = Window.View.Invalidations;
    Window.Presenter.SetPlace(Sydney);
    EXPECT_TRUE(Window.Presenter.Southern()) << "a southern place turns the pictures";
    EXPECT_EQ(Window.View.SouthernChecked, true);
    EXPECT_GT(Window.View.Invalidations, Before);
    EXPECT_EQ(Window.Store.Kept().View, TViewChoice::FromPlace);

    Window.Presenter.Command(TCommand::ViewNorth);
    EXPECT_FALSE(Window.Presenter.Southern()) << "the north chosen wins over the place";
    EXPECT_EQ(Window.Store.Kept().View, TViewChoice::North);
    Window.Presenter.SetPlace(NewYork());
    Window.Presenter.SetPlace(Sydney);
    EXPECT_FALSE(Window.Presenter.Southern());

    Window.Presenter.Command(TCommand::Southern);
    Window.Presenter.SetPlace(NewYork());
    EXPECT_TRUE(Window.Presenter.Southern()) << "the south chosen wins over a northern place";

    Window.Presenter.Command(TCommand::ViewFromPlace);
    EXPECT_FALSE(Window.Presenter.Southern()) << "New York is seen from the north";

    // Read back at the next start: the choice, and the view it gives at the place.
    TWindow Again({2026, 12, 5}, {TViewChoice::FromPlace, Sydney});
    EXPECT_TRUE(Again.Presenter.Southern());
    EXPECT_EQ(Again.View.ViewChecked, TViewChoice::FromPlace);
    TWindow North({2026, 12, 5}, {TViewChoice::North, Sydney});
    EXPECT_FALSE(North.Presenter.Southern());
    EXPECT_EQ(North.View.ViewChecked, TViewChoice::North);
}

// Enter on the page, the menu's command and a double click on a day open the selected
// day's view: its title the date line with the place, the Moon now on today and at a
// moment of the night on another day, its facts the tooltip's lines after the first.
TEST(WindowPresenter, TheDayViewOfTheSelectedDay)
{
    TWindow W({2026, 12, 24});
    EXPECT_TRUE(W.Presenter.PageKey(window_core::TKey::Enter, false));
    ASSERT_EQ(W.View.DayViews.size(), 1u);
    const day_view::TDayView& Today = W.View.DayViews[0];
    EXPECT_EQ(Today.Title, "24 декабря 2026, четверг — Москва");
    EXPECT_EQ(Today.MoonMoment, "Луна сейчас, 09:00");
    std::vector<std::string> Lines;
    std::istringstream Tooltip(W.Presenter.DayToolTip(24));
    for (std::string Line; std::getline(Tooltip, Line);)
        Lines.push_back(Line);
    ASSERT_FALSE(Lines.empty());
    EXPECT_EQ(Today.Facts, std::vector<std::string>(Lines.begin() + 1, Lines.end()));
    EXPECT_NE(Today.Chart.Description.find("Восход Луны"), std::string::npos);

    W.Presenter.Command(window_core::TCommand::DayView);
    EXPECT_EQ(W.View.DayViews.size(), 2u);
    const window_presenter::TPageRect Cell = W.Presenter.CellRect(10);
    W.Presenter.DoubleClick((Cell.Left + Cell.Right) / 2, (Cell.Top + Cell.Bottom) / 2);
    ASSERT_EQ(W.View.DayViews.size(), 3u);
    EXPECT_EQ(W.Presenter.Shown(), (TDate{2026, 12, 10}));
    EXPECT_EQ(W.View.DayViews[2].Title.rfind("10 декабря 2026, четверг — ", 0), 0u);
    EXPECT_EQ(W.View.DayViews[2].MoonMoment.rfind("Луна сейчас", 0), std::string::npos);
    W.Presenter.DoubleClick(1, 1);  // no day there
    EXPECT_EQ(W.View.DayViews.size(), 3u);
    EXPECT_TRUE(W.View.Errors.empty());
}

TEST(WindowPresenter, ASettingThatCannotBeSavedIsSaidOnce)
{
    TWindow Window({2026, 12, 5}, {}, "'/home/u/.config/Lunacal/lunacal.conf': файл только для чтения");
    Window.Presenter.SetViewChoice(view_choice::TViewChoice::South);
    Window.Presenter.SetViewChoice(view_choice::TViewChoice::North);
    Window.Presenter.SetPlace(NewYork());
    EXPECT_EQ(Window.Store.Saves(), 3);
    ASSERT_EQ(Window.View.Warnings.size(), 1u);
    EXPECT_EQ(Window.View.Warnings[0], "Настройки не сохранены: '/home/u/.config/Lunacal/lunacal.conf': файл только "
                                       "для чтения. Выбранное действует до выхода из программы.");
    EXPECT_EQ(Window.Presenter.Place().Zone, "America/New_York") << "held for the run";
}

// Two windows open on one settings file: each saves the one setting it changed into the
// file as the other left it, so that neither undoes the other (B, which read the view
// off, keeps A's southern view when it chooses a place; A, without a place, keeps B's);
// the next start has both.
TEST(WindowPresenter, TwoWindowsOnOneSettingsFileKeepEachOthersChoices)
{
    const TTempFolder Temp("lunacal-presenter");
    const std::string Path = Temp.Path.string() + "/Lunacal/lunacal.conf";
    settings_file::TFileStore FileA(Path), FileB(Path);
    TWindow A({2026, 12, 5}, {}, {}, &FileA), B({2026, 12, 5}, {}, {}, &FileB);
    A.Presenter.SetViewChoice(view_choice::TViewChoice::South);
    B.Presenter.SetPlace(NewYork());
    const auto Started = [&] {
        settings_file::TFileStore File(Path);
        return TWindow({2026, 12, 5}, {}, {}, &File).Presenter.Settings();
    };
    EXPECT_TRUE((Started().View == view_choice::TViewChoice::South));
    ASSERT_TRUE(Started().Place);
    EXPECT_EQ(Started().Place->Zone, "America/New_York");
    A.Presenter.SetViewChoice(view_choice::TViewChoice::FromPlace);
    EXPECT_FALSE((Started().View == view_choice::TViewChoice::South));
    ASSERT_TRUE(Started().Place) << "A's save of the view kept B's place";
    B.Presenter.SetViewChoice(view_choice::TViewChoice::South);
    A.Presenter.SetPlace(std::nullopt);  // A had none: the zone's city, which B's file has not
    EXPECT_TRUE((Started().View == view_choice::TViewChoice::South));
    EXPECT_FALSE(Started().Place);
    EXPECT_TRUE(A.View.Warnings.empty() && B.View.Warnings.empty());
}

// A save changes only what it saves: the view toggled leaves the place's lines as the
// user typed them ("+55.75"), and a place chosen leaves a view value the program does
// not read ("yes") as it is.
TEST(WindowPresenter, ASaveChangesOnlyWhatItSaves)
{
    const TTempFolder Temp("lunacal-presenter");
    const std::string Path = Temp.Path.string() + "/lunacal.conf";
    const std::string Typed = "[place]\nname=Дом\nlatitude=+55.75\nlongitude=+37.62\nheight=+150\nzone=Europe/Moscow\n";
    settings_file::TFileStore File(Path);
    {
        std::ofstream(Path, std::ios::binary) << Typed;
        TWindow Window({2026, 12, 5}, {}, {}, &File);
        ASSERT_TRUE(Window.Presenter.PlaceChosen());
        Window.Presenter.SetViewChoice(view_choice::TViewChoice::South);
        EXPECT_EQ(ReadWholeFile(Path), Typed + "\n[view]\nsouthern-hemisphere=true\n");
    }
    {
        std::ofstream(Path, std::ios::binary) << "[view]\nsouthern-hemisphere=yes\n";
        TWindow Window({2026, 12, 5}, {}, {}, &File);
        Window.Presenter.SetPlace(NewYork());
        EXPECT_EQ(ReadWholeFile(Path).rfind("[view]\nsouthern-hemisphere=yes\n\n[place]\nname=Нью-Йорк\n", 0), 0u)
            << ReadWholeFile(Path);
    }
}

// Today's frame follows the clock, not only midnight: set forward from the 20th to the
// 22nd, the next tick frames the 22nd; set back from January to December's last day,
// December's page frames the 31st; a watch that finds the same date draws nothing.
TEST(WindowPresenter, TodaysFrameFollowsAJumpOfTheClock)
{
    TWindow Window({2026, 12, 5});
    const auto FramedDay = [&] {
        const TPageRect Frame = Window.Presenter.TodayFrame();
        return Frame.Empty() ? 0 : Window.Presenter.DayAt(Frame.Left, Frame.Top);
    };
    Window.Today = {2026, 12, 20};
    Window.Presenter.WatchClock();
    EXPECT_EQ(FramedDay(), 20);
    int Drawn = Window.View.Invalidations;
    Window.Today = {2026, 12, 22};
    Window.Presenter.Tick();
    EXPECT_EQ(Window.View.Invalidations, ++Drawn);
    EXPECT_EQ(FramedDay(), 22);
    Window.Presenter.WatchClock();
    Window.Presenter.Tick();
    EXPECT_EQ(Window.View.Invalidations, Drawn) << "the same date";

    Window.Today = {2027, 1, 2};
    Window.Presenter.WatchClock();
    EXPECT_EQ(Window.View.Invalidations, ++Drawn);
    EXPECT_EQ(FramedDay(), 0) << "January's today is not on December's page";
    Window.Today = {2026, 12, 31};
    Window.Presenter.WatchClock();
    EXPECT_EQ(Window.View.Invalidations, ++Drawn);
    EXPECT_EQ(FramedDay(), 31);
    EXPECT_NE(Window.Presenter.CellName(31).find(window_core::TodayWord), std::string::npos);
    EXPECT_EQ(Window.Presenter.Shown(), (TDate{2026, 12, 5})) << "the page stays where the user is";
}

TEST(WindowPresenter, TheSettingsAreReadAtTheStart)
{
    TWindow Window({2026, 12, 5}, {view_choice::TViewChoice::South, NewYork()});
    EXPECT_TRUE(Window.Presenter.Southern());
    EXPECT_EQ(Window.View.SouthernChecked, true);
    EXPECT_TRUE(Window.Presenter.PlaceChosen());
    EXPECT_EQ(Window.View.Caption, "Место наблюдения: Нью-Йорк, время местное");
}

TEST(WindowPresenter, ThePlaceDialogsChoiceIsTakenAndSaved)
{
    TWindow Window;
    Window.Presenter.UpdateMonthTexts();
    const std::string MoscowTip = Window.Presenter.DayToolTip(10);
    Window.View.PlaceAnswer = [](place_dialog_model::TPlaceDialogModel& Model) {
        return Model.Accept("-33.8679, 151.2073", -1);
    };
    const int Due = Window.View.TextsDue;
    Window.Presenter.Command(TCommand::Place);
    EXPECT_EQ(Window.View.DialogZoneButton, "Город часового пояса: Москва");
    EXPECT_EQ(Window.View.Caption, "Место наблюдения: 33,8679° ю. ш., 151,2073° в. д.")
        << "typed coordinates keep the system's zone";
    EXPECT_EQ(Window.View.TextsDue, Due + 1) << "the panel's texts anew";
    ASSERT_TRUE(Window.Store.Kept().Place);
    EXPECT_DOUBLE_EQ(static_cast<double>(Window.Store.Kept().Place->Latitude), -33.8679);
    const std::string SydneyTip = Window.Presenter.DayToolTip(10);
    EXPECT_NE(SydneyTip, MoscowTip);
    EXPECT_EQ(SydneyTip.find("время местное"), std::string::npos);

    Window.View.PlaceAnswer = [](place_dialog_model::TPlaceDialogModel&) {
        return place_dialog_model::TOutcome{};  // cancelled
    };
    Window.Presenter.Command(TCommand::Place);
    EXPECT_TRUE(Window.Presenter.PlaceChosen());

    Window.View.PlaceAnswer = [](place_dialog_model::TPlaceDialogModel& Model) { return Model.ZoneCityChosen(); };
    Window.Presenter.Command(TCommand::Place);
    EXPECT_FALSE(Window.Presenter.PlaceChosen());
    EXPECT_FALSE(Window.Store.Kept().Place);
    EXPECT_EQ(Window.View.Caption, "Место наблюдения: Москва");
    EXPECT_EQ(Window.Presenter.DayToolTip(10), MoscowTip);
}

// A place of another zone gives its times in that zone, the offset in force on each
// day in its last line: New York across the changes to and from summer time of 2026
// (8 March, 1 November).
TEST(WindowPresenter, APlaceOfAnotherZoneGivesItsLocalTimes)
{
    const auto Eastern = civil::TIanaZone::Named("America/New_York");
    for (const TDate Month : {TDate{2026, 3, 1}, TDate{2026, 11, 1}}) {
        TWindow Window(Month);
        Window.Presenter.SetPlace(NewYork());
        EXPECT_EQ(Window.View.Caption, "Место наблюдения: Нью-Йорк, время местное");
        const day_details::TMonthDetails There(static_cast<std::uint16_t>(Month.Year),
                                               static_cast<std::uint16_t>(Month.Month), *Eastern,
                                               window_core::SkyPlaceOf(Window.Presenter.Place()));
        for (int Day = 1; Day <= 28; ++Day) {
            SCOPED_TRACE(Day);
            const std::string Tip = Window.Presenter.DayToolTip(Day);
            EXPECT_EQ(Tip.substr(0, Tip.rfind('\n')), There.DayText(Day));
            EXPECT_EQ(RiseLine(Tip), RiseLine(There.DayText(Day)));
            const bool Summer = Month.Month == 3 && Day >= 8;  // at noon: after 2:00 on the 8th, before it on the 1st
            EXPECT_EQ(LastLine(Tip), Summer ? "время местное, UTC−4" : "время местное, UTC−5");
        }
        EXPECT_NE(RiseLine(Window.Presenter.DayToolTip(9)), "");
    }
    // The system's own zone is not said.
    TWindow Window;
    places::TPlace Moscow = *places::ZonePlace("Europe/Moscow");
    Moscow.Origin = places::TPlaceOrigin::NameSearch;
    Window.Presenter.SetPlace(Moscow);
    EXPECT_EQ(Window.View.Caption, "Место наблюдения: Москва");
    EXPECT_EQ(Window.Presenter.DayToolTip(3).find("время местное"), std::string::npos);
}

// The panel's live line: the sky now at the place by the setup's clock, in the place's
// zone, pushed at the opening, at each tick and at a place change; a place the sky
// cannot be found for gives no line.
TEST(WindowPresenter, TheLiveLineFollowsTheClockAndThePlace)
{
    TWindow Window;
    EXPECT_TRUE(Window.View.LiveLines.empty()) << "the first after the first frame";
    Window.Presenter.Tick();
    ASSERT_EQ(Window.View.LiveLines.size(), 1u);
    EXPECT_EQ(Window.View.LiveLines.back(), "Сейчас Луна над горизонтом, 4°, заход в 09:55, 16-е лунные сутки");
    Window.Now = FixedNow + 3.0 / 24;  // 12:00 local: set at 09:55, up again at 15:53
    Window.Presenter.Tick();
    ASSERT_EQ(Window.View.LiveLines.size(), 2u);
    EXPECT_EQ(Window.View.LiveLines.back(), "Сейчас Луна под горизонтом, восход в 15:53, 16-е лунные сутки");

    // New York's sky at the same instant, in New York's times.
    const auto Eastern = civil::TIanaZone::Named("America/New_York");
    Window.Presenter.SetPlace(NewYork());
    ASSERT_EQ(Window.View.LiveLines.size(), 3u);
    const std::string There = day_details::NowLine(timescale::UniversalToDynamical(Window.Now),
                                                   window_core::SkyPlaceOf(Window.Presenter.Place()), *Eastern);
    EXPECT_EQ(Window.View.LiveLines.back(), There);
    EXPECT_EQ(There.rfind("Сейчас Луна ", 0), 0u) << There;
    EXPECT_NE(There, Window.View.LiveLines[1]);

    // A latitude beyond the pole: no line, and no fault out of the presenter.
    places::TPlace Beyond = NewYork();
    Beyond.Origin = places::TPlaceOrigin::Coordinates;
    Beyond.Latitude = 95;
    EXPECT_NO_THROW(Window.Presenter.SetPlace(Beyond));
    ASSERT_EQ(Window.View.LiveLines.size(), 4u);
    EXPECT_EQ(Window.View.LiveLines.back(), "");
    EXPECT_NO_THROW(Window.Presenter.Tick());
    EXPECT_EQ(Window.View.LiveLines.back(), "");
}

TEST(WindowPresenter, OffsetTexts)
{
    EXPECT_EQ(window_presenter::OffsetText(11 * 3600), "UTC+11");
    EXPECT_EQ(window_presenter::OffsetText(-5 * 3600), "UTC−5");
    EXPECT_EQ(window_presenter::OffsetText(5 * 3600 + 1800), "UTC+5:30");
    EXPECT_EQ(window_presenter::OffsetText(-(3 * 3600 + 1800)), "UTC−3:30");
    EXPECT_EQ(window_presenter::OffsetText(0), "UTC");
}

TEST(PlaceDialogModel, SearchesAcceptsAndSaysWhy)
{
    int Searches = 0;
    place_dialog_model::TPlaceDialogModel Model(*places::ZonePlace("Europe/Moscow"),
                                                [&](std::string_view Query) -> std::vector<places::TPlace> {
                                                    ++Searches;
                                                    if (Query == "refused")
                                                        throw std::runtime_error("bad query");
                                                    return places::SearchPlaces(Query, 20, "RU");
                                                });
    EXPECT_EQ(Model.ZoneButtonText(), "Город часового пояса: Москва");
    Model.Search("  ");
    EXPECT_EQ(Searches, 0) << "blanks are no query";
    EXPECT_EQ(Model.Status(), "");
    Model.Search("Новосиб");
    ASSERT_FALSE(Model.Found().empty());
    EXPECT_EQ(Model.Items()[0].substr(0, std::string("Новосибирск").size()), "Новосибирск");
    EXPECT_EQ(Model.Status(), "");
    const place_dialog_model::TOutcome Taken = Model.Accept("", 0);
    ASSERT_TRUE(Taken.Accepted && Taken.Place);
    EXPECT_EQ(Taken.Place->Zone, "Asia/Novosibirsk");

    const place_dialog_model::TOutcome Bad = Model.Accept("91, 0", 0);
    EXPECT_FALSE(Bad.Accepted);
    EXPECT_EQ(Bad.Focus, place_dialog_model::TFocus::Coordinates);
    EXPECT_NE(Bad.Status.find("Широта 91 вне пределов"), std::string::npos) << "typed coordinates win, with their error";
    const place_dialog_model::TOutcome Typed = Model.Accept(" 55.75, 37.62 ", 0);
    ASSERT_TRUE(Typed.Place);
    EXPECT_EQ(Typed.Place->Zone, "");

    Model.Search("refused");
    EXPECT_TRUE(Model.Found().empty());
    EXPECT_EQ(Model.Status(), "Ничего не найдено.");
    const place_dialog_model::TOutcome None = Model.Accept("", 0);
    EXPECT_FALSE(None.Accepted);
    EXPECT_EQ(None.Status, place_dialog_model::ChooseOne);
    EXPECT_EQ(None.Focus, place_dialog_model::TFocus::Search);
    EXPECT_TRUE(Model.ZoneCityChosen().Accepted);
    EXPECT_FALSE(Model.ZoneCityChosen().Place);
}

// A near match is marked in its line, and the status line says that only names like the
// one typed were found.
TEST(PlaceDialogModel, MarksANearMatch)
{
    place_dialog_model::TPlaceDialogModel Model(*places::ZonePlace("Europe/Moscow"));
    Model.Search("Тиксы");
    ASSERT_FALSE(Model.Found().empty());
    EXPECT_TRUE(Model.Found().front().NearMatch);
    EXPECT_EQ(Model.Items().front().rfind("Тикси — ", 0), 0u) << Model.Items().front();
    EXPECT_NE(Model.Items().front().find(window_core::PlaceNearMark), std::string::npos);
    EXPECT_EQ(Model.Status(), window_core::PlaceOnlyNear);
    Model.Search("Тикси");
    ASSERT_FALSE(Model.Found().empty());
    EXPECT_FALSE(Model.Found().front().NearMatch);
    EXPECT_EQ(Model.Items().front().find(window_core::PlaceNearMark), std::string::npos);
    EXPECT_EQ(Model.Status(), "");
}

// Without a search of its own the model searches the program's table of cities (the
// Win32 dialog's as the Qt one's): a GeoNames city that is no zone's, and on a near tie
// the zone city's country first.
TEST(PlaceDialogModel, SearchesTheTableOfCitiesWithTheZoneCitysCountryFirst)
{
    struct TCase {
        const char* ZoneCity;
        const char* Query;
        const char* Country;
    };
    for (const TCase& c : {TCase{"Europe/Moscow", "Тольятти", "RU"}, TCase{"Europe/Moscow", "Петербург", "RU"},
                           TCase{"America/New_York", "Portland", "US"}}) {
        place_dialog_model::TPlaceDialogModel Model(*places::ZonePlace(c.ZoneCity));
        Model.Search(c.Query);
        ASSERT_FALSE(Model.Found().empty()) << c.Query;
        EXPECT_EQ(Model.Found().front().CountryCode, c.Country) << c.Query << " from " << c.ZoneCity;
        EXPECT_EQ(Model.Items(), [&] {
            place_dialog_model::TPlaceDialogModel Same(*places::ZonePlace(c.ZoneCity), [&](std::string_view Query) {
                return place_dialog_model::SearchByName(Query, c.Country);
            });
            Same.Search(c.Query);
            return Same.Items();
        }());
        EXPECT_EQ(Model.Status(), "");
    }
    place_dialog_model::TPlaceDialogModel Model(*places::ZonePlace("Europe/Moscow"));
    Model.Search("Zzzzqqq");
    EXPECT_EQ(Model.Status(), "Ничего не найдено.");
}

TEST(PlaceDialogModel, QueriesAreCutAtTheirLimitOnACharactersBoundary)
{
    const std::string Long(199, 'a');
    EXPECT_EQ(place_dialog_model::CutUtf8(Long + "я", 200), Long) << "not half of a Cyrillic letter";
    EXPECT_EQ(place_dialog_model::CutUtf8("Москва", 200), "Москва");
    std::string Seen;
    place_dialog_model::TPlaceDialogModel Model(*places::ZonePlace("Europe/Moscow"),
                                                [&](std::string_view Query) -> std::vector<places::TPlace> {
                                                    Seen = Query;
                                                    return {};
                                                });
    Model.Search(std::string(300, 'b'));
    EXPECT_EQ(Seen.size(), place_dialog_model::QueryLimit);
}

// The zone's city keeps the system's zone, also where it is the fallback city of a
// zone without a place (UTC: Moscow), which is no choice of the user's.
TEST(WindowPresenter, TheZonesCityKeepsTheSystemsZone)
{
    const auto Utc = civil::TIanaZone::Named("UTC");
    TFakeView View;
    settings_store::TMemoryStore Store;
    TWindowPresenter Presenter(View, Store,
                               {window_core::QtPickerRange, {2026, 12, 5}, [] { return FixedToday; }, Utc.get(), "UTC",
                                [](std::string_view Name) -> std::unique_ptr<timescale::TZoneOffsets> {
                                    return civil::TIanaZone::Named(Name);
                                },
                                "9.9", [] { return FixedNow; }});
    Presenter.Open();
    EXPECT_EQ(Presenter.Place().Zone, "Europe/Moscow");
    EXPECT_FALSE(Presenter.PlaceZoneShown());
    EXPECT_EQ(View.Caption, "Место наблюдения: Москва");
    EXPECT_EQ(&Presenter.DetailsZone(), Utc.get());
    EXPECT_EQ(Presenter.DayToolTip(3).find("время местное"), std::string::npos);
}

namespace {

// A full moon on 24 December 2026 at 01:28:13 TT (01:27:04 UT, 04:27 in Moscow), the
// only event of the table the reminders and the icon are given.
const rtl::TDateTime TableFull = rtl::EncodeDate(2026, 12, 24) + (1 * 3600 + 28 * 60 + 13) / 86400.0;

class TOneFullMoon final : public reminders::IEventSource {
public:
    std::optional<reminders::TNextEvent> Next(reminders::TKind Kind, rtl::TDateTime After) override
    {
        if (Kind != reminders::TKind::Full || After >= TableFull)
            return std::nullopt;
        return reminders::TNextEvent{Kind, TableFull, "Полнолуние", "суперлуние"};
    }
};

// A window whose events are the table's, its reminders' log in memory.
struct TRemindingWindow {
    std::unique_ptr<civil::TIanaZone> Zone = civil::TIanaZone::Named("Europe/Moscow");
    rtl::TDateTime Now = FixedNow;
    TFakeView View;
    settings_store::TMemoryStore Store;
    reminders::TMemoryLog Log;
    TWindowPresenter Presenter;

    explicit TRemindingWindow(settings_store::TSettings Settings, bool TrayAsked = false)
        : Store(std::move(Settings)),
          Presenter(View, Store,
                    {window_core::QtPickerRange, {2026, 12, 5}, [] { return FixedToday; }, Zone.get(), "Europe/Moscow",
                     nullptr, "9.9", [this] { return Now; },
                     [](const day_details::TSkyPlace&) { return std::make_unique<TOneFullMoon>(); }, &Log, TrayAsked})
    {
        Presenter.Open();
    }
};

}  // namespace

// The reminder an hour before, at the tick of its minute, once; the icon's picture and
// tooltip at each tick while it is shown.
TEST(WindowPresenter, RemindersAndTheIconAtTheTicks)
{
    settings_store::TSettings Settings;
    Settings.Reminders = {{reminders::TKind::Full}, 60};
    TRemindingWindow Window(Settings, true);
    EXPECT_EQ(Window.View.TrayShown, true);
    // 00:20 UT: 67 minutes before, nothing yet.
    Window.Now = rtl::EncodeDate(2026, 12, 24) + 20.0 / 1440;
    Window.Presenter.Tick();
    EXPECT_TRUE(Window.View.Notices.empty());
    EXPECT_EQ(Window.View.TrayToolTip.substr(0, Window.View.TrayToolTip.find(" · ")), Window.View.LiveLines.back());
    EXPECT_NE(Window.View.TrayToolTip.find(" · Полнолуние через 1 ч"), std::string::npos) << Window.View.TrayToolTip;
    EXPECT_EQ(Window.View.TrayPicture, Window.Presenter.TodayPicture());
    // 00:27 UT, the minute an hour before 01:27:04 UT.
    Window.Now = rtl::EncodeDate(2026, 12, 24) + 27.0 / 1440;
    Window.Presenter.Tick();
    Window.Presenter.Tick();
    ASSERT_EQ(Window.View.Notices.size(), 1u);
    EXPECT_EQ(Window.View.Notices[0].Summary, "Полнолуние");
    EXPECT_EQ(Window.View.Notices[0].Body, "в 04:27, Москва; суперлуние");
    // The icon's picture turns as the page's: the view from the south, and as seen from
    // a place south of the equator.
    Window.Presenter.SetViewChoice(view_choice::TViewChoice::South);
    EXPECT_TRUE(Window.View.TraySouthern);
    Window.Presenter.SetViewChoice(view_choice::TViewChoice::FromPlace);
    EXPECT_FALSE(Window.View.TraySouthern);
    Window.Presenter.SetPlace(*places::ZonePlace("Australia/Sydney"));
    EXPECT_TRUE(Window.View.TraySouthern);
}

// The dialog's choice and the icon's toggle saved; the start at login through the view,
// a failure said; settings not read said once at the start.
TEST(WindowPresenter, TheRemindersDialogAndTheToggles)
{
    settings_store::TSettings Settings;
    Settings.Unread = {"[reminders] lead-minutes=-5: not a whole number of minutes 0..10080"};
    TRemindingWindow Window(Settings);
    ASSERT_EQ(Window.View.Warnings.size(), 1u);
    EXPECT_NE(Window.View.Warnings[0].find("lead-minutes=-5"), std::string::npos);
    EXPECT_EQ(Window.View.TrayShown, false);
    EXPECT_EQ(Window.View.Checked[TCommand::Tray], false);

    Window.View.RemindersAnswer = reminders::TChoice{{reminders::TKind::Full}, 60};
    Window.Now = rtl::EncodeDate(2026, 12, 24) + 27.0 / 1440;
    Window.Presenter.Command(TCommand::Reminders);
    EXPECT_EQ(Window.Store.Kept().Reminders, *Window.View.RemindersAnswer);
    EXPECT_EQ(Window.View.Notices.size(), 1u);  // due already: at once
    Window.View.RemindersAnswer.reset();
    Window.Presenter.Command(TCommand::Reminders);  // cancelled
    EXPECT_EQ(Window.Store.Kept().Reminders.Kinds.size(), 1u);

    Window.Presenter.Command(TCommand::Tray);
    EXPECT_TRUE(Window.Store.Kept().Tray);
    EXPECT_EQ(Window.View.TrayShown, true);
    EXPECT_EQ(Window.View.Checked[TCommand::Tray], true);

    Window.Presenter.Command(TCommand::Autostart);
    EXPECT_TRUE(Window.View.Autostart);
    EXPECT_EQ(Window.View.Checked[TCommand::Autostart], true);
    Window.View.AutostartProblem = "no folder";
    Window.Presenter.Command(TCommand::Autostart);
    EXPECT_EQ(Window.View.Checked[TCommand::Autostart], true);
    ASSERT_EQ(Window.View.Warnings.size(), 2u);
    EXPECT_EQ(Window.View.Warnings[1], "Не удалось изменить запуск при входе в систему: no folder.");
}
