// The Node command's regional settings: all that its output takes from the environment's locale
// names is the decimal separator found here (the command hands it to the module).
import process from 'node:process';

// The decimal separator of the regional settings, found as the native tool finds it: the first
// non-empty of LC_ALL, LC_NUMERIC and LANG names a locale ("ru_RU.UTF-8"), looked up in CLDR data
// (here the JavaScript engine's, there Qt's) with its likely region ("ar" is "ar_EG"); "C",
// "POSIX", an unset or an unknown name give "" (no locale named: "." for a solve, the table's own
// separator for check).
export function localeSeparatorText(environment = process.env) {
  for (const variable of ['LC_ALL', 'LC_NUMERIC', 'LANG']) {
    const name = environment[variable];
    if (name === undefined || name === '') continue;
    const tag = name.replace(/[.@].*$/, '').replace(/_/g, '-');
    try {
      if (Intl.NumberFormat.supportedLocalesOf(tag).length === 0) return '';
      // A language alone takes its likely region ("ar" -> "ar-EG"), as Qt does; the likely script
      // is left out, since the engine's data then falls back past the region.
      const locale = new Intl.Locale(tag);
      const likely = locale.maximize();
      const lookup = locale.region === undefined && likely.region !== undefined ? `${locale.language}-${likely.region}` : tag;
      const parts = new Intl.NumberFormat(lookup).formatToParts(1.5);
      return parts.find((part) => part.type === 'decimal')?.value ?? '.';
    } catch {
      return '';  // not a locale name at all, such as "C" or "POSIX"
    }
  }
  return '';
}
