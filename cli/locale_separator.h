// The decimal separator of the regional settings, found the way the windows find it, so that
// the tool and the windows agree in the same environment.
#pragma once

#include <optional>

#include "numtext/separator.h"

namespace cli {

// Qt's system locale on Unix takes its number formats from the first non-empty of LC_ALL,
// LC_NUMERIC and LANG, and looks that name up in its own CLDR data (not the C library's). The
// same lookup here gives the same character; then the one-character rule applies.
//   LC_ALL=ru_RU.UTF-8 -> ','     en_US.UTF-8 -> '.'     de_DE -> ','
//   C, POSIX, unset or unknown -> '.'
numtext::DecimalSeparator LocaleSeparator();

// The same, but std::nullopt where the settings name no locale: unset, C, POSIX or unknown.
std::optional<numtext::DecimalSeparator> StatedLocaleSeparator();

}  // namespace cli
