// A stand-in for the month page until the shared page code is in the tree: it draws
// the page's bands and grid only.
#pragma once

#include "app/vcl/graphics.h"
#include "rtl/sysutils.h"

namespace uzeffor_russ {

void PaintMonthPage(rtl::TDateTime Picked, int Width, int Height, vcl::TCanvas& Target,
                    vcl::TCanvas* Sheet);

}  // namespace uzeffor_russ
