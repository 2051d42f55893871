// The window at a device pixel ratio of 2 (QT_SCALE_FACTOR=2) on a 1280 x 1024 screen
// of Qt's offscreen platform: the page drawn at twice the pixels with the geometry of
// the page at 1, and a window that does not fit the screen's 640 x 512 logical pixels
// placed at its top-left corner.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QScreen>

#include "page_sizes.h"
#include "app/uzeffor_russ.h"
#include "app/uzeffor_russ_form.h"
#include "app/vcl/controls_qt.h"
#include "page_render.h"

namespace {

class WindowAtTwice : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A screen of our own size, and the scale factor, before Qt starts.
        const QString Config = QDir::temp().filePath(QStringLiteral("lunacal-hidpi-screen.json"));
        QFile File(Config);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(R"({"screens": [{"name": "hidpi", "x": 0, "y": 0, "width": 1280, "height": 1024,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        File.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + Config).toLocal8Bit());
        qputenv("QT_SCALE_FACTOR", "2");
        EnsureApplication<QApplication>();
    }

    static QImage ExpectedPage(QDate Picked)
    {
        QImage Sheet = QImage(QStringLiteral(":/phases.bmp")).convertToFormat(QImage::Format_RGB32);
        return RenderPage(static_cast<rtl::TDateTime>(Picked.toJulianDay() - 2415019), page_sizes::PageWidth, page_sizes::PageHeight, &Sheet);
    }
};

}  // namespace

TEST_F(WindowAtTwice, ThePageHasTwiceThePixelsAndTheSameGeometry)
{
    TForm1 Form;
    const QDate Month(2026, 12, 1);
    Form.OpenOn(Month);
    Form.show();
    QApplication::processEvents();
    ASSERT_EQ(Form.devicePixelRatioF(), 2.0);
    EXPECT_EQ(Form.size(), QSize(page_sizes::ClientWidth, page_sizes::ClientHeight)) << "logical pixels";
    EXPECT_EQ(Form.Paintbox1->geometry(), QRect(0, 0, page_sizes::PageWidth, page_sizes::PageHeight));
    EXPECT_EQ(Form.mc1->geometry(), QRect(201, 10, 129, 24));

    const QImage& Surface = Form.Paintbox1->Surface();
    EXPECT_EQ(Surface.size(), QSize(1730, 1162));
    EXPECT_EQ(Surface.devicePixelRatio(), 2.0);

    // Every pixel of the page at 1 outside its texts is a 2 x 2 block of the same
    // colour at 2: the bands, the grid, the cells and the pictures keep their places.
    // The texts are drawn anew at the larger size (crisp, not an enlarged bitmap), so
    // they differ; their boxes are left out.
    const QImage Page = ExpectedPage(Month);
    const rtl::TDateTime Picked = static_cast<rtl::TDateTime>(Month.toJulianDay() - 2415019);
    QList<QRect> Texts = {QRect(55, 25, 756, 35), QRect(55, 62, 756, 35)};
    for (int Day = 1; Day <= 31; ++Day) {
        const vcl::TRect Cell = uzeffor_russ::DayCellRect(Picked, page_sizes::PageWidth, page_sizes::PageHeight, Day);
        Texts << QRect(Cell.Left + 1, Cell.Top + 1, 40, 34);
    }
    int Compared = 0, Differing = 0;
    for (int y = 0; y < Page.height(); ++y)
        for (int x = 0; x < Page.width(); ++x) {
            if (std::any_of(Texts.begin(), Texts.end(), [&](const QRect& R) { return R.contains(x, y); }))
                continue;
            ++Compared;
            const QRgb Want = Page.pixel(x, y);
            for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
                if (Surface.pixel(2 * x + dx, 2 * y + dy) != Want) {
                    ++Differing;
                    break;
                }
        }
    EXPECT_GT(Compared, 400000);
    EXPECT_EQ(Differing, 0);

    // The texts are there, at twice the size: the title's dark pixels cover about four
    // times the area they cover at 1.
    auto DarkIn = [](const QImage& Image, QRect Rect) {
        int Dark = 0;
        for (int y = Rect.top(); y <= Rect.bottom(); ++y)
            for (int x = Rect.left(); x <= Rect.right(); ++x)
                Dark += qGray(Image.pixel(x, y)) < 100;
        return Dark;
    };
    const int AtOne = DarkIn(Page, Texts[0]);
    const int AtTwo = DarkIn(Surface, QRect(Texts[0].topLeft() * 2, Texts[0].size() * 2));
    EXPECT_GT(AtOne, 100);
    EXPECT_GT(AtTwo, 3 * AtOne);
    EXPECT_LT(AtTwo, 5 * AtOne);
}

TEST_F(WindowAtTwice, OpensAtTheTopLeftWhereItDoesNotFit)
{
    TForm1 Form;
    Form.show();
    QApplication::processEvents();
    const QRect Available = Form.screen()->availableGeometry();
    ASSERT_EQ(Available.size(), QSize(640, 512)) << "1280 x 1024 at 2";
    EXPECT_EQ(Form.frameGeometry().topLeft(), Available.topLeft());
}
