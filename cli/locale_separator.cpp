#include "cli/locale_separator.h"

#include <QLocale>
#include <QString>
#include <cstdlib>

namespace cli {

std::optional<numtext::DecimalSeparator> StatedLocaleSeparator() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* name = std::getenv(variable);
    if (name == nullptr || *name == '\0') continue;
    // Qt reads these names as Latin-1 too; an unknown name gives its "C" locale.
    const QLocale locale(QString::fromLatin1(name));
    if (locale.language() == QLocale::C) return std::nullopt;
    return numtext::DecimalSeparator::FromLocaleText(locale.decimalPoint().toStdString());
  }
  return std::nullopt;
}

numtext::DecimalSeparator LocaleSeparator() { return StatedLocaleSeparator().value_or(numtext::kPoint); }

}  // namespace cli
