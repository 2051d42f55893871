// The chart's primitives painted through the drawing layer: an object of its own, so
// that a program writing only the SVG (lunacal-cli) links no drawing back end.
#include <vector>

#include "app/night_chart_picture.h"

namespace night_chart_picture {

// Replays the items in order, each on top of those before, shifting every coordinate by (Left,
// Top). Nothing restores the canvas between items, so each branch sets everything its primitive
// uses.
void Paint(const TPicture& Picture, vcl::TCanvas& Canvas, int Left, int Top)
{
    for (const TItem& Item : Picture.Items) {
        if (const auto* Fill = std::get_if<TFill>(&Item)) {
            Canvas.Brush.Color = Fill->Color;
            Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
            // The pen takes the fill's colour at width 1 so that the rectangle's outline does not
            // show against its interior.
            Canvas.Pen.Color = Fill->Color;
            Canvas.Pen.Width = 1;
            Canvas.Pen.Style = vcl::TPenStyle::psSolid;
            const vcl::TRect& R = Fill->Rect;
            Canvas.Rectangle(R.Left + Left, R.Top + Top, R.Right + Left, R.Bottom + Top);
        } else if (const auto* Line = std::get_if<TLine>(&Item)) {
            Canvas.Pen = Line->Pen;
            // The points are copied so that the offset is applied without changing the picture.
            std::vector<vcl::TPoint> Points = Line->Points;
            for (vcl::TPoint& Point : Points)
                Point = {Point.X + Left, Point.Y + Top};
            Canvas.Polyline(Points);
        } else if (const auto* Text = std::get_if<TLabel>(&Item)) {
            Canvas.Font.Name = "Verdana";
            Canvas.Font.Size = Text->Size;
            Canvas.Font.Bold = true;
            Canvas.Font.Color = Text->Color;
            // A clear brush leaves the background behind the text unpainted.
            Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
            int X = Text->X;
            // Anchored text is moved left by its measured width: centred at X 100 with width 40,
            // it starts at 80.
            if (Text->Anchor != TAnchor::Left) {
                const int Width = Canvas.TextWidth(Text->Text);
                X -= Text->Anchor == TAnchor::Centre ? Width / 2 : Width;
            }
            Canvas.TextOut(X + Left, Text->Y + Top, Text->Text);
        }
    }
}

}  // namespace night_chart_picture
