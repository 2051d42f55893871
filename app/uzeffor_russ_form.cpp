#include "app/uzeffor_russ_form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDate>
#include <QDateTime>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QHelpEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <vector>

#include "app/day_details.h"
#include "app/core/place_setting.h"
#include "app/autostart.h"
#include "app/day_view_qt.h"
#include "app/place_dialog_qt.h"
#include "app/reminders_dialog_qt.h"
#include "app/tray_qt.h"
#include "app/page_selection_qt.h"
#include "app/uzeffor_russ.h"
#include "app/vcl/controls_qt.h"
#include "civil/iana_zone.h"
#include "app/vcl/graphics_qt.h"
#include "ui_uzeffor_russ.h"

#ifndef LUNACAL_VERSION
#define LUNACAL_VERSION "unknown"
#endif

namespace {

// The phase picture sheet's size: 7 x 4 pictures of 52 x 52 pixels.
constexpr QSize SheetSize(page_geometry::SheetWidth, page_geometry::SheetHeight);

QString FromUtf8(std::string_view Text)
{
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

window_core::TDate FromQDate(QDate Date)
{
    return {Date.year(), Date.month(), Date.day()};
}

QDate ToQDate(const window_core::TDate& Date)
{
    return QDate(Date.Year, Date.Month, Date.Day);
}

// The form description names the fonts by family and point size; the window is laid
// out in pixels (at 96 dpi), and Verdana needs its stand-in where it is missing.
void SetPixelFont(QWidget* Widget, int Pixels)
{
    QFont Font = Widget->font();
    Font.setFamilies(vcl::qt::FontFamilies(Font.family()));
    Font.setPixelSize(Pixels);
    Widget->setFont(Font);
}

rtl::TDateTime ToDateTime(QDate Date)
{
    return window_core::DateTimeOf(FromQDate(Date));
}

QImage CompiledImage(const QString& Path, const char* Format)
{
    QImageReader Reader(Path, Format);
    Reader.setAutoDetectImageFormat(false);
    return Reader.read();
}

// The program's icon and the phase picture sheet, decoded from the compiled-in
// resources. Both are read with their format named and no probing of the contents: a
// probe asks every image plugin installed whether it reads the data, and loading those
// plugins (GIF, ICO, JPEG with libjpeg) costs more than decoding the two pictures. The
// sheet comes in the page's pixel format, RGB32 (the file keeps 256 colours), so that
// the page copies its pictures as they are. Safe on any thread once the application
// object exists; an image that cannot be read is a null image.
struct TPictures {
    QImage Icon;
    QImage Sheet;
};

TPictures ReadPictures()
{
    return {CompiledImage(QStringLiteral(":/lunacal.png"), "png"),
            CompiledImage(QStringLiteral(":/phases.bmp"), "bmp").convertToFormat(QImage::Format_RGB32)};
}

template <class T, class F>
void Fulfil(std::promise<T>& Promise, F Make)
{
    try {
        Promise.set_value(Make());
    } catch (...) {
        Promise.set_exception(std::current_exception());
    }
}

// The page of Date's month as the paint box's paint draws it onto a surface of Size at
// Ratio (white, then the page), from Sheet as image1 holds it, with the month's
// Pictures where they are at hand (else empty). Toolkit drawing on an image only, so
// safe on any thread; a null image when the page cannot be drawn.
QImage DrawPage(QDate Date, bool Southern, QSize Size, qreal Ratio, QImage Sheet,
                std::vector<phases::TDayPicture> Pictures)
{
    if (Sheet.size() != SheetSize)
        return {};
    if (Southern)
        window_core::TurnSheetPictures(reinterpret_cast<std::uint32_t*>(Sheet.bits()), Sheet.width(),
                                       Sheet.height(), Sheet.bytesPerLine() / 4);
    const QSize Pixels = Size * Ratio;
    QImage Page = vcl::qt::NewOpaqueImage(Pixels.width(), Pixels.height());
    if (Page.isNull())
        return {};
    Page.setDevicePixelRatio(Ratio);
    Page.fill(Qt::white);
    const auto PageCanvas = vcl::qt::CanvasOnImage(Page);
    const auto SheetCanvas = vcl::qt::CanvasOnImage(Sheet);
    const vcl::qt::TPixelRatioScope Scope(Ratio);
    if (Pictures.empty())
        Pictures = phases::MonthPictures(static_cast<std::uint16_t>(Date.year()), static_cast<std::uint16_t>(Date.month()));
    uzeffor_russ::PaintMonthPage(ToDateTime(Date), Size.width(), Size.height(), *PageCanvas, SheetCanvas.get(),
                                 Pictures);
    return Page;
}

// Pictures where they are the pictures of Date's month, else none.
std::vector<phases::TDayPicture> PicturesOf(std::vector<phases::TDayPicture> Pictures, QDate Date)
{
    if (Pictures.size() != static_cast<std::size_t>(Date.daysInMonth()))
        return {};
    std::uint16_t Year, Month, Day;
    rtl::DecodeDate(Pictures.front().Noon, Year, Month, Day);
    return Year == Date.year() && Month == Date.month() ? std::move(Pictures) : std::vector<phases::TDayPicture>{};
}

}  // namespace

TForm1::TForm1(QWidget* Parent) : TForm1(TStart{}, Parent) {}

TForm1::TForm1(TStart Start, QWidget* Parent)
    : QWidget(Parent), FUi(std::make_unique<Ui::TForm1>()),
      FZone(Start.Zone ? std::move(Start.Zone) : civil::TIanaZone::System()),
      FReminderLog(reminder_log_file::DefaultPath())
{
    // The settings: a file that cannot be read (absent, not a regular file, too large,
    // broken) is the defaults. The place: the one chosen, else the zone's principal
    // city (places::SystemPlace's rule, on the zone the window gives its times in); a
    // place of another zone gives its times in that zone.
    FPresenter = std::make_unique<window_presenter::TWindowPresenter>(
        static_cast<window_presenter::IWindowView&>(*this), FStore,
        window_presenter::TWindowPresenter::TSetup{
            window_core::QtPickerRange, FromQDate(Start.OpenOn), window_core::Today, FZone.get(), FZone->Name(),
            [](std::string_view Name) -> std::unique_ptr<timescale::TZoneOffsets> {
                try {
                    return civil::TIanaZone::Named(Name);
                } catch (const std::exception&) {
                    return nullptr;  // a zone this system's database has not: the system's
                }
            },
            LUNACAL_VERSION, Start.Now ? Start.Now : window_presenter::TWindowPresenter::TUniversalClock(window_core::UniversalNow),
            [](const day_details::TSkyPlace& Place) {
                return reminders::ModelEventsAt({Place.Latitude, Place.Longitude, Place.Height});
            },
            &FReminderLog, Start.Tray});
    const window_core::TWindowCore& Core = FPresenter->Core();
    const QDate Opening = ToQDate(Core.OpenOn());
    std::promise<TPictures> PicturesMade;
    std::future<TPictures> Pictures = PicturesMade.get_future();
    std::promise<QImage> PageMade;
    FPreparedPage = PageMade.get_future();
    std::promise<window_presenter::TMonthTexts> TextsMade;
    std::promise<std::unique_ptr<day_details::TMonthDetails>> DetailsMade;
    FPresenter->AdoptStart(
        Opening.year(), Opening.month(),
        [Texts = std::make_shared<std::future<window_presenter::TMonthTexts>>(TextsMade.get_future())] {
            return Texts->get();
        },
        [Details = std::make_shared<std::future<std::unique_ptr<day_details::TMonthDetails>>>(
             DetailsMade.get_future())] { return Details->get(); });
    // The opening month's page, as the first paint would draw it onto the paint box of
    // the form description's size at the screen's pixel ratio. The page font is added
    // to the font database here, on the GUI thread, before the thread draws with it.
    FPreparedKey = TPageKey{Opening.year(), Opening.month(), Core.Southern(),
                            QSize(page_geometry::PageWidth, page_geometry::PageHeight), devicePixelRatioF(), 0};
    vcl::qt::PageFontFamily();
    // In the order they are needed: the pictures once the widgets are made; the
    // panel's texts (the month's principal phases and eclipses, some 3.5 ms of CPU),
    // which a 0-ms timer sets once the window is shown; the page (its text and pictures,
    // some 5 ms, and its 31 ages where the caller has not found them, 3.5 ms more) for
    // the first paint, which meanwhile the GUI thread need not draw; and last the
    // apsides and the Moon over the place for the tooltips (some 10 ms), after the
    // first frame.
    FStartWork = std::async(std::launch::async, [PicturesMade = std::move(PicturesMade),
                                                 TextsMade = std::move(TextsMade), PageMade = std::move(PageMade),
                                                 DetailsMade = std::move(DetailsMade), &Zone = FPresenter->DetailsZone(),
                                                 Sky = FPresenter->SkyPlace(), PageKey = FPreparedKey, Opening,
                                                 OpeningPictures = PicturesOf(std::move(Start.Pictures), Opening),
                                                 Year = static_cast<std::uint16_t>(Opening.year()),
                                                 Month = static_cast<std::uint16_t>(Opening.month())]() mutable {
        QImage PageSheet;
        Fulfil(PicturesMade, [&] {
            TPictures Made = ReadPictures();
            PageSheet = Made.Sheet.copy();  // the thread's own, whatever the GUI thread does with its sheet
            return Made;
        });
        std::unique_ptr<day_details::TMonthDetails> Details;
        Fulfil(TextsMade, [&] {
            Details = std::make_unique<day_details::TMonthDetails>(Year, Month, Zone, Sky, day_details::TFind::PanelFirst);
            return window_presenter::TMonthTexts{Details->PhaseLines(), Details->PhaseSummary()};
        });
        Fulfil(PageMade, [&] {
            return DrawPage(Opening, PageKey.Southern, PageKey.Size, PageKey.Ratio, std::move(PageSheet),
                            std::move(OpeningPictures));
        });
        Fulfil(DetailsMade, [&] {
            if (!Details)  // the texts raised: the details raise the same, for the tooltips
                return std::make_unique<day_details::TMonthDetails>(Year, Month, Zone, Sky);
            Details->Complete();
            return std::move(Details);
        });
    });

    FUi->setupUi(this);
    label1 = FUi->label1;
    mc1 = FUi->mc1;
    Paintbox1 = FUi->Paintbox1;
    Panel1 = FUi->Panel1;
    image1 = FUi->image1;
    // The icon and image1's picture, the sheet, are set here rather than in the form
    // description, whose generated code would read them with probing (see
    // ReadPictures). An RGB32 image becomes the pixmap as it is, without a copy.
    TPictures Decoded = Pictures.get();
    setWindowIcon(QIcon(QPixmap::fromImage(std::move(Decoded.Icon))));
    image1->setPixmap(QPixmap::fromImage(std::move(Decoded.Sheet)));
    FPreparedKey.Sheet = image1->pixmap().cacheKey();

    // A fixed frame with the system menu and the close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientSize);

    SetPixelFont(Panel1, 13);
    SetPixelFont(label1, 12);
    label1->adjustSize();  // the label fits itself to its caption
    // The picker's range is the core's (the form description gives the same), and its
    // text Russian under every system language, as the rest of the window: "1 янв. 2027".
    mc1->setDateRange(ToQDate(Core.Range().First), ToQDate(Core.Range().Last));
    mc1->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    mc1->setDisplayFormat(FromUtf8(window_core::QtPickerFormat));

    // The month's phases: two lines of small text right of the picker, in the
    // label's navy whatever the theme (the panel is white under every theme).
    label2 = new QLabel(Panel1);
    label2->setObjectName(QStringLiteral("label2"));
    label2->setGeometry(338, 2, 524, 26);
    label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label2->setTextFormat(Qt::PlainText);
    label2->setPalette(label1->palette());
    SetPixelFont(label2, 10);
    // The place, under label1 in the same navy, small: "Место наблюдения: Москва".
    label3 = new QLabel(Panel1);
    label3->setObjectName(QStringLiteral("label3"));
    label3->setGeometry(16, 28, 182, 13);
    label3->setTextFormat(Qt::PlainText);
    label3->setPalette(label1->palette());
    SetPixelFont(label3, 10);
    // The sky now at the place, under the phases and on label3's line: "Сейчас Луна
    // над горизонтом, 23°, заход в 17:42, 15-е лунные сутки".
    label4 = new QLabel(Panel1);
    label4->setObjectName(QStringLiteral("label4"));
    label4->setGeometry(338, 28, 524, 13);
    label4->setTextFormat(Qt::PlainText);
    label4->setPalette(label1->palette());
    SetPixelFont(label4, 10);
    FMonthTextsTimer = new QTimer(this);
    FMonthTextsTimer->setSingleShot(true);
    FMonthTextsTimer->setInterval(0);
    connect(FMonthTextsTimer, &QTimer::timeout, this, &TForm1::UpdateMonthTexts);

    // What a screen reader says: the window, the page and its days
    // (app/page_selection_qt.h), and the picker named by its caption.
    page_access::InstallAccessibility();
    label1->setBuddy(mc1);
    mc1->setAccessibleName(label1->text());

    Paintbox1->OnPaint = [this] { Paintbox1Paint(); };
    Paintbox1->OnOverlay = [this](QPainter& Painter) { DrawOverlay(Painter); };
    Paintbox1->installEventFilter(this);
    mc1->installEventFilter(this);
    connect(mc1, &QDateEdit::dateChanged, this, &TForm1::DateChanged);
    connect(mc1, &QDateEdit::editingFinished, this, &TForm1::PickerEditingFinished);
    PageSelection = new page_access::TPageSelection(*FPresenter, Paintbox1);

    PageMenu = new QMenu(this);
    auto* ViewGroup = new QActionGroup(PageMenu);
    ViewGroup->setExclusive(true);
    for (const window_core::TMenuEntry& Entry : window_core::PageMenu) {
        using window_core::TCommand;
        if (Entry.Command == TCommand::None) {
            PageMenu->addSeparator();
            continue;
        }
        QAction* Action = PageMenu->addAction(FromUtf8(Entry.Label));
        Action->setCheckable(Entry.Checkable);
        if (window_core::ViewChoiceOf(Entry.Command))
            ViewGroup->addAction(Action);
        // The dialogs once the menu is closed; the toggles' checks are the presenter's.
        connect(Action, &QAction::triggered, this, [this, Command = Entry.Command] { FPresenter->Command(Command); },
                Entry.Command == TCommand::Place || Entry.Command == TCommand::Reminders ? Qt::QueuedConnection
                                                                                        : Qt::AutoConnection);
        switch (Entry.Command) {
        case TCommand::Today: TodayAction = Action; break;
        case TCommand::Save: SaveAction = Action; break;
        case TCommand::Print: PrintAction = Action; break;
        case TCommand::ViewFromPlace: FromPlaceAction = Action; break;
        case TCommand::ViewNorth: NorthAction = Action; break;
        case TCommand::Southern: SouthernAction = Action; break;
        case TCommand::Place: PlaceAction = Action; break;
        case TCommand::DayView: DayViewAction = Action; break;
        case TCommand::About: AboutAction = Action; break;
        case TCommand::Reminders: RemindersAction = Action; break;
        case TCommand::Tray: TrayAction = Action; break;
        case TCommand::Autostart: AutostartAction = Action; break;
        case TCommand::None: break;
        }
    }


    // The live line at each whole minute of the wall clock; a watch every 5 s finds
    // midnight and a jump of the wall clock (a resume from sleep, the clock set), which
    // the minute's timer, counting the monotonic clock, would see only at its end:
    // today's frame follows at once, the live line too.
    FMinuteTimer = new QTimer(this);
    FMinuteTimer->setSingleShot(true);
    FMinuteTimer->setTimerType(Qt::PreciseTimer);
    connect(FMinuteTimer, &QTimer::timeout, this, &TForm1::LiveTick);
    auto* ClockWatch = new QTimer(this);
    ClockWatch->setTimerType(Qt::VeryCoarseTimer);
    connect(ClockWatch, &QTimer::timeout, this, [this] {
        FPresenter->WatchClock();
        LiveTick();
    });
    ClockWatch->start(5000);

    // The stored date never reaches the screen: Qt may paint the window before it is
    // first activated (or never activate it, without a window manager), and that
    // paint already shows today's month.
    OpenOn(Opening);
    mc1->setFocus();
}

TForm1::~TForm1()
{
    // The children outlive this part of the form: the picker loses the focus while
    // QWidget's destructor tears them down, and must not call back into a form that
    // is no more.
    delete PageSelection;
    PageSelection = nullptr;
    disconnect(mc1, nullptr, this, nullptr);
    mc1->removeEventFilter(this);
    Paintbox1->removeEventFilter(this);
    Paintbox1->OnPaint = nullptr;
    Paintbox1->OnOverlay = nullptr;
}

void TForm1::OpenOn(QDate Date)
{
    FPresenter->Open(FromQDate(Date));
    // The live line after the first frame (the minute's timer, soon).
    FMinuteTimer->start(250);
}

void TForm1::FormActivate()
{
    // Set from code: no change by the user, and no redrawing.
    FPresenter->FirstActivation();
}

void TForm1::Paintbox1Paint()
{
    const QDate Shown = ShownDate();
    try {
        QImage& SheetImage = Sheet();
        const TPageKey Key{Shown.year(), Shown.month(), FPresenter->Southern(), Paintbox1->size(),
                           Paintbox1->Surface().devicePixelRatio(), FSheetKey};
        if (Key == FPageKey && !Paintbox1->Surface().isNull())
            return;
        // The opening month's page from the start thread, where it is the one asked for.
        if (FPreparedPage.valid()) {
            QImage Prepared;
            try {
                Prepared = FPreparedPage.get();
            } catch (...) {
                Prepared = QImage();  // drawn here instead, where a fault is shown
            }
            if (Key == FPreparedKey && !Prepared.isNull() && Paintbox1->TakeSurface(std::move(Prepared))) {
                FPageKey = Key;
                FPresenter->PageShown();
                Paintbox1->Present();
                return;
            }
        }
        const auto SheetCanvas = vcl::qt::CanvasOnImage(SheetImage);
        const vcl::qt::TPixelRatioScope Ratio(Key.Ratio);
        uzeffor_russ::PaintMonthPage(ToDateTime(Shown), Paintbox1->width(), Paintbox1->height(),
                                     Paintbox1->Canvas(), SheetCanvas.get());
        FPageKey = Key;
    } catch (const std::exception& Error) {
        ShowError(Error.what());
        return;
    } catch (...) {
        ShowError(std::string(window_core::UnknownPaintError));
        return;
    }
    FPresenter->PageShown();
    Paintbox1->Present();
}

// The sheet as the page takes it, made anew only when image1's picture or the view
// changes: for the southern view each picture is turned by 180 degrees in its place.
QImage& TForm1::Sheet()
{
    const QPixmap Pixmap = image1->pixmap();
    const bool Southern = FPresenter->Southern();
    if (Pixmap.cacheKey() != FSheetKey || FSheetSouthern != Southern || FSheet.isNull()) {
        FSheet = QImage();
        QImage Image = Pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        if (Image.size() != SheetSize)
            throw rtl::Exception(std::string(window_core::SheetMissing));
        if (Southern)
            window_core::TurnSheetPictures(reinterpret_cast<std::uint32_t*>(Image.bits()), Image.width(),
                                           Image.height(), Image.bytesPerLine() / 4);
        FSheet = std::move(Image);
        FSheetKey = Pixmap.cacheKey();
        FSheetSouthern = Southern;
    }
    return FSheet;
}

// Whether the surface holds the page of the shown month (the frames belong on no other).
bool TForm1::PageOnSurface() const
{
    const window_core::TDate Shown = FPresenter->Shown();
    return FPageKey.Year == Shown.Year && FPageKey.Month == Shown.Month;
}

void TForm1::DrawOverlay(QPainter& Painter)
{
    if (!PageOnSurface())
        return;
    Painter.setRenderHint(QPainter::Antialiasing, false);
    // Filled as the page code's bars, not stroked: the same pixels at every pixel ratio,
    // and the same as lunacal-cli render --today draws. The selected day's ring while
    // the page has the focus, under today's frame.
    for (const auto& [Bars, Color] : {std::pair{FPresenter->SelectionBars(), uzeffor_russ::SelectionMarkerColor},
                                      std::pair{FPresenter->TodayBars(), uzeffor_russ::TodayMarkerColor}})
        for (const window_presenter::TPageRect& Bar : Bars)
            Painter.fillRect(QRect(Bar.Left, Bar.Top, Bar.Width(), Bar.Height()), vcl::qt::ToQColor(Color));
}

QRect TForm1::TodayFrame() const
{
    const window_presenter::TPageRect Frame = FPresenter->TodayFrame();
    if (Frame.Empty() || !PageOnSurface())
        return {};
    return QRect(Frame.Left, Frame.Top, Frame.Width(), Frame.Height());
}

void TForm1::UpdateMonthTexts()
{
    FMonthTextsTimer->stop();
    FPresenter->UpdateMonthTexts();
}

int TForm1::DayAt(QPoint Point) const
{
    return FPresenter->DayAt(Point.x(), Point.y());
}

QString TForm1::DayToolTip(int Day)
{
    return QString::fromStdString(FPresenter->DayToolTip(Day));
}

rtl::TDateTime TForm1::PickedDate() const
{
    return ToDateTime(mc1->date());
}

// The picker's text is a whole date when it reads exactly as its date is written:
// "202" typed into the year field reads as the year 202 to the picker, but the text
// is not yet "0202".
bool TForm1::PickerTextComplete() const
{
    return mc1->text() == mc1->locale().toString(mc1->date(), mc1->displayFormat());
}

QDate TForm1::ShownDate() const
{
    return ToQDate(FPresenter->Shown());
}

// A change of the picker's date: a whole date is shown, drawn at the next paint, once
// for however many changes came before it.
void TForm1::DateChanged()
{
    if (PickerTextComplete())
        FPresenter->PickerChanged(FromQDate(mc1->date()));
}

// Leaving the picker or pressing Enter: a date left incomplete or out of the
// picker's range (the year 0099) is written out as the date the picker holds, the
// one the page then shows.
void TForm1::PickerEditingFinished()
{
    if (!PickerTextComplete()) {
        const QSignalBlocker Blocker(mc1);
        const QDate Date = mc1->date();
        mc1->setDate(Date == mc1->minimumDate() ? Date.addDays(1) : Date.addDays(-1));
        mc1->setDate(Date);
    }
    FPresenter->PickerChanged(FromQDate(mc1->date()));
    Paintbox1->update();
}

void TForm1::StepMonths(int Months)
{
    using window_core::TKey;
    for (int i = 0; i < std::abs(Months); ++i)
        FPresenter->Key(Months < 0 ? TKey::PageUp : TKey::PageDown, false);
}

void TForm1::GoToday()
{
    FPresenter->Command(window_core::TCommand::Today);
}

bool TForm1::NavigationKey(int Key, Qt::KeyboardModifiers Modifiers)
{
    using window_core::TKey;
    const TKey Named = Key == Qt::Key_PageUp ? TKey::PageUp
                       : Key == Qt::Key_PageDown ? TKey::PageDown
                       : Key == Qt::Key_Home ? TKey::Home
                                             : TKey::Other;
    return FPresenter->Key(Named, Modifiers.testFlag(Qt::ControlModifier));
}

void TForm1::SetPlace(std::optional<places::TPlace> Place)
{
    FPresenter->SetPlace(std::move(Place));
}

void TForm1::ChoosePlace()
{
    FPresenter->Command(window_core::TCommand::Place);
}

QString TForm1::SavePage(const QString& Path) const
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    if (!Buffer.open(QIODevice::WriteOnly) || !Paintbox1->Surface().save(&Buffer, "PNG"))
        return QStringLiteral("the page could not be encoded as PNG");
    if (QFileInfo(Path).isDir())
        return QStringLiteral("it is a folder");
    QSaveFile File(Path);
    if (!File.open(QIODevice::WriteOnly))
        return File.errorString();
    if (File.write(Bytes) != Bytes.size()) {
        const QString Reason = File.errorString();
        File.cancelWriting();
        return Reason;
    }
    if (!File.commit())
        return File.errorString();
    return {};
}

bool TForm1::PrintPage(QPrinter& Printer) const
{
    QPainter Painter;
    if (!Painter.begin(&Printer))
        return false;
    const QImage& Page = Paintbox1->Surface();
    const QSize Logical = Paintbox1->size();
    const QRect Area = Painter.viewport();
    const QSize Fitted = Logical.scaled(Area.size(), Qt::KeepAspectRatio);
    Painter.setViewport(QRect(Area.topLeft(), Fitted));
    Painter.setWindow(QRect(QPoint(0, 0), Logical));
    Painter.drawImage(QRect(QPoint(0, 0), Logical), Page);
    return Painter.end();
}

QString TForm1::AboutText()
{
    const window_core::TAboutText About = window_core::About(LUNACAL_VERSION);
    QString Text = QStringLiteral("<p><b>%1</b> %2</p>").arg(FromUtf8(About.Name), FromUtf8(About.Version));
    for (const std::string& Paragraph : About.Paragraphs)
        Text += QStringLiteral("<p>") + FromUtf8(Paragraph).toHtmlEscaped() + QStringLiteral("</p>");
    return Text;
}

// The view.

void TForm1::SetPickerDate(const window_core::TDate& Date)
{
    const QSignalBlocker Blocker(mc1);
    mc1->setDate(ToQDate(Date));
}

void TForm1::InvalidatePage()
{
    Paintbox1->update();
}

void TForm1::MonthTextsDue()
{
    FMonthTextsTimer->start();
}

void TForm1::SetPanelLines(const std::string& First, const std::string& Second)
{
    if (First.empty() && Second.empty())
        label2->clear();
    else
        label2->setText(FromUtf8(First) + QLatin1Char('\n') + FromUtf8(Second));
}

void TForm1::SetPlaceCaption(const std::string& Caption)
{
    // The first of the caption's forms that fits the label whole; past them all, the
    // place at the smallest size, cut. The whole caption is the tooltip either way.
    const QString Text = FromUtf8(Caption);
    const std::vector<window_core::TCaptionForm> Forms = window_core::PlaceCaptionForms(Caption);
    const window_core::TCaptionForm* Chosen = &Forms.back();
    for (const window_core::TCaptionForm& Form : Forms) {
        QFont Font = label3->font();
        Font.setPixelSize(Form.PixelSize);
        if (QFontMetrics(Font).horizontalAdvance(FromUtf8(Form.Text)) <= label3->width()) {
            Chosen = &Form;
            break;
        }
    }
    SetPixelFont(label3, Chosen->PixelSize);
    label3->setText(QFontMetrics(label3->font()).elidedText(FromUtf8(Chosen->Text), Qt::ElideRight, label3->width()));
    label3->setAccessibleName(Text);
    label3->setToolTip(Text);
}

void TForm1::SetLiveLine(const std::string& Line)
{
    const QString Text = FromUtf8(Line);
    label4->setText(QFontMetrics(label4->font()).elidedText(Text, Qt::ElideRight, label4->width()));
    label4->setAccessibleName(Text);
    label4->setToolTip(Text);
    FLiveMinute = QDateTime::currentMSecsSinceEpoch() / 60000;
    // At the next whole minute, 50 ms after it.
    FMinuteTimer->start(static_cast<int>(60000 - QDateTime::currentMSecsSinceEpoch() % 60000 + 50));
}

void TForm1::LiveTick()
{
    if (QDateTime::currentMSecsSinceEpoch() / 60000 != FLiveMinute)
        FPresenter->Tick();
}

void TForm1::SetPageName(const std::string& Name)
{
    Paintbox1->setAccessibleName(FromUtf8(Name));
}

void TForm1::SetPageDescription(const std::string& Description)
{
    Paintbox1->setAccessibleDescription(FromUtf8(Description));
}

void TForm1::SelectionChanged(const window_presenter::TSelection&)
{
    if (PageSelection != nullptr)
        PageSelection->DateChanged();
}

void TForm1::SetViewChecked(view_choice::TViewChoice Choice, bool /*Southern: the page's key redraws it*/)
{
    QAction* Checked = Choice == view_choice::TViewChoice::North   ? NorthAction
                       : Choice == view_choice::TViewChoice::South ? SouthernAction
                                                                   : FromPlaceAction;
    // Not blocked: the group must see the change to uncheck the others, and only the
    // actions' triggered (the user's choice) reaches the presenter.
    if (Checked != nullptr && !Checked->isChecked())
        Checked->setChecked(true);
}

std::optional<std::string> TForm1::AskSaveFileName(const std::string& Suggested)
{
    const QString Path = QFileDialog::getSaveFileName(this, FromUtf8(window_core::SaveTitle), FromUtf8(Suggested),
                                                      QStringLiteral("PNG (*.png)"));
    if (Path.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(Path).toStdString();
}

std::string TForm1::WritePage(const std::string& Path)
{
    return SavePage(QDir::fromNativeSeparators(QString::fromStdString(Path))).toStdString();
}

window_presenter::TPrinted TForm1::PrintPage()
{
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog Dialog(&Printer, this);
    if (Dialog.exec() != QDialog::Accepted)
        return window_presenter::TPrinted::Cancelled;
    return PrintPage(Printer) ? window_presenter::TPrinted::Printed : window_presenter::TPrinted::Failed;
}

void TForm1::ShowAbout(const window_core::TAboutText&)
{
    QMessageBox::about(this, FromUtf8(window_core::AboutTitle), AboutText());
}

// Window-modal and opened without a loop of its own: the form's events go on.
void TForm1::ShowDayView(const day_view::TDayView& View)
{
    if (DayView)
        DayView->close();
    DayView = new TDayViewDialog(View, this);
    DayView->setAttribute(Qt::WA_DeleteOnClose);
    DayView->open();
}

place_dialog_model::TOutcome TForm1::AskPlace(place_dialog_model::TPlaceDialogModel& Model)
{
    TPlaceDialog Dialog(Model, this);
    if (Dialog.exec() != QDialog::Accepted)
        return {};
    return Dialog.Outcome();
}

// Opened from the event loop, not from here: this may be a menu's or a toggle's
// handler.
void TForm1::Warn(const std::string& Text)
{
    auto* Box = new QMessageBox(QMessageBox::Warning, windowTitle(), FromUtf8(Text), QMessageBox::Ok, this);
    Box->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(0, Box, [Box] { Box->open(); });
}

void TForm1::Notify(const reminders::TNotice& Notice)
{
    if (!FTray)
        FTray = new TTray(*this, [this] { FPresenter->Command(window_core::TCommand::Reminders); });
    FTray->Notify(FromUtf8(Notice.Summary), FromUtf8(Notice.Body));
}

// Shown even where there is no notification area yet: Qt adds it once one comes (a
// panel started after the program at login).
void TForm1::ShowTrayIcon(bool Shown)
{
    if (!FTray && !Shown)
        return;
    if (!FTray)
        FTray = new TTray(*this, [this] { FPresenter->Command(window_core::TCommand::Reminders); });
    FTray->SetShown(Shown);
}

TTray* TForm1::Tray() const
{
    return FTray && FTray->Shown() && TTray::Available() ? FTray : nullptr;
}

// Today's picture from the sheet, turned by 180 degrees for the southern view.
void TForm1::SetTrayIcon(int Picture, bool Southern, const std::string& ToolTip)
{
    if (!FTray)
        return;
    using namespace page_geometry;
    const QRect Cell(SheetLeft + SheetColumnStep * (Picture % 7), SheetTop + SheetRowStep * (Picture / 7), PictureSize,
                     PictureSize);
    QImage Moon = image1->pixmap().toImage().copy(Cell);
    if (Southern)
        Moon = Moon.mirrored(true, true);
    FTray->Set(QPixmap::fromImage(std::move(Moon)), FromUtf8(ToolTip));
}

std::optional<reminders::TChoice> TForm1::AskReminders(const reminders::TChoice& Choice)
{
    TRemindersDialog Dialog(Choice, this);
    if (Dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Dialog.Choice();
}

void TForm1::SetCommandChecked(window_core::TCommand Command, bool Checked)
{
    QAction* Action = Command == window_core::TCommand::Tray        ? TrayAction
                      : Command == window_core::TCommand::Autostart ? AutostartAction
                                                                    : nullptr;
    if (Action != nullptr) {
        const QSignalBlocker Blocker(Action);
        Action->setChecked(Checked);
    }
}

bool TForm1::StartsAtLogin()
{
    return autostart::Enabled(autostart::EntryPath());
}

std::string TForm1::SetStartAtLogin(bool On)
{
    return autostart::Set(autostart::EntryPath(), On);
}

void TForm1::closeEvent(QCloseEvent* Event)
{
    if (Tray() != nullptr) {
        hide();
        Event->ignore();
        return;
    }
    QWidget::closeEvent(Event);
}

QMessageBox* TForm1::ErrorBox() const
{
    return FErrorBox.data();
}

void TForm1::ShowError(const std::string& Message)
{
    const QString Text = QString::fromStdString(Message);
    // One box at a time: a page that fails at every repaint must not stack boxes.
    if (FErrorBox) {
        FErrorBox->setText(Text);
        return;
    }
    FErrorBox = new QMessageBox(QMessageBox::Critical, windowTitle(), Text, QMessageBox::Ok, this);
    FErrorBox->setAttribute(Qt::WA_DeleteOnClose);
    // Opened from the event loop, not from here: this may be a paint event, and the
    // box runs no event loop of its own (open, not exec).
    QTimer::singleShot(0, FErrorBox.data(), [Box = FErrorBox.data()] { Box->open(); });
}

bool TForm1::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress:
        if (Watched == mc1) {
            const auto* Key = static_cast<QKeyEvent*>(Event);
            if (NavigationKey(Key->key(), Key->modifiers()))
                return true;
        }
        break;
    case QEvent::Wheel:
        if (Watched == Paintbox1) {
            FPresenter->Wheel(static_cast<QWheelEvent*>(Event)->angleDelta().y());
            return true;
        }
        break;
    case QEvent::ToolTip:
        if (Watched == Paintbox1) {
            const auto* Help = static_cast<QHelpEvent*>(Event);
            const int Day = DayAt(Help->pos());
            if (Day == 0) {
                QToolTip::hideText();
                Event->ignore();
                return true;
            }
            const window_presenter::TPageRect Cell = FPresenter->CellRect(Day);
            // Shown while the pointer stays in the day's cell.
            QToolTip::showText(Help->globalPos(), DayToolTip(Day), Paintbox1,
                               QRect(Cell.Left, Cell.Top, Cell.Width(), Cell.Height()));
            return true;
        }
        break;
    case QEvent::ContextMenu:
        if (Watched == Paintbox1) {
            // A right click selects its day first: the menu's «Подробнее о дне…» is of it.
            const auto* Menu = static_cast<QContextMenuEvent*>(Event);
            if (Menu->reason() == QContextMenuEvent::Mouse)
                FPresenter->Click(Menu->pos().x(), Menu->pos().y());
            PageMenu->popup(Menu->globalPos());
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(Watched, Event);
}

bool TForm1::event(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::WindowActivate:
        // Qt reports every activation; the form's handler is for the first one.
        if (!FActivated) {
            FActivated = true;
            FormActivate();
        }
        break;
    case QEvent::KeyPress: {
        const auto* Key = static_cast<QKeyEvent*>(Event);
        if (NavigationKey(Key->key(), Key->modifiers()))
            return true;
        break;
    }
    case QEvent::Resize:
        // Without a window manager nothing holds the window to its fixed size
        // (xdotool windowsize resizes it anyway): it takes its own size back.
        if (size() != ClientSize)
            QTimer::singleShot(0, this, [this] {
                if (size() != ClientSize)
                    resize(ClientSize);
                if (QWindow* Window = windowHandle(); Window && Window->size() != ClientSize)
                    Window->resize(ClientSize);
            });
        break;
    default:
        break;
    }
    return QWidget::event(Event);
}

void TForm1::showEvent(QShowEvent* Event)
{
    // Centred on the screen's available area when first shown; where the window does
    // not fit there (a small screen, a large scale factor), at its top-left corner,
    // so that the title bar and the page's top-left are on the screen. The stored
    // position is not used.
    if (!FPlaced && !Event->spontaneous()) {
        FPlaced = true;
        if (const QScreen* Screen = screen()) {
            const QRect Available = Screen->availableGeometry();
            const QSize Frame = frameGeometry().size();
            if (Frame.width() <= Available.width() && Frame.height() <= Available.height())
                move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, Frame, Available).topLeft());
            else
                move(Available.topLeft());
        }
    }
    QWidget::showEvent(Event);
}

void InstallQtTranslations(QCoreApplication& Application)
{
    if (QLocale::system().language() != QLocale::Russian)
        return;
    auto* Translator = new QTranslator(&Application);
    if (Translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(Translator);
    else
        delete Translator;
}
