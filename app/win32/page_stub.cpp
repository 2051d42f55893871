#include "app/win32/page_stub.h"

namespace uzeffor_russ {

void PaintMonthPage(rtl::TDateTime Picked, int Width, int Height, vcl::TCanvas& Target,
                    vcl::TCanvas* Sheet)
{
    vcl::TBitmap Page;
    Page.SetWidth(Width);
    Page.SetHeight(Height);
    vcl::TCanvas& C = Page.Canvas();
    const int cw = Width / 8, m = cw / 2, rh = (Height - 40) / 7;
    C.Brush.Color = 0xA0FFFF;
    C.Rectangle(m, 24, Width - m, 60);
    C.Brush.Color = vcl::clWhite;
    C.Rectangle(m, 61, Width - m, 97);
    C.Pen.Color = vcl::clGray;
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 6; ++r) {
            C.Brush.Color = vcl::clBlack;
            C.Rectangle(m + c * cw, 98 + r * rh, m + (c + 1) * cw + 1, 99 + (r + 1) * rh);
        }
    std::uint16_t Y, M, D;
    rtl::DecodeDate(Picked, Y, M, D);
    C.Brush.Style = vcl::TBrushStyle::bsClear;
    C.Font.Name = "Verdana";
    C.Font.Bold = true;
    C.Font.Size = 18;
    C.TextOut(m + 10, 27, "Месяц " + rtl::IntToStr(M) + " " + rtl::IntToStr(Y));
    if (Sheet)
        C.CopyRect(vcl::Rect(102, 118, 154, 170), *Sheet, vcl::Rect(18, 14, 70, 66));
    Target.Draw(0, 0, Page);
}

}  // namespace uzeffor_russ
