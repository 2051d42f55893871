// Quoting of the text lunacal-cli echoes in its messages: the one routine the window
// uses too (rtl/quote.h).
#pragma once

#include "rtl/quote.h"

namespace cli {

using rtl::QuoteArgument;

}  // namespace cli
