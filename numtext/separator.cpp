#include "numtext/separator.h"

#include "base/utf8.h"

namespace numtext {

DecimalSeparator DecimalSeparator::FromLocaleText(std::string_view utf8) {
  if (utf8.empty()) return kPoint;
  const std::size_t length = base::Utf8SequenceLength(utf8, 0);
  if (length == 0 || length != utf8.size()) return kPoint;
  DecimalSeparator separator;
  for (std::size_t i = 0; i < length; ++i) separator.bytes_[i] = utf8[i];
  separator.size_ = static_cast<unsigned char>(length);
  return separator;
}

}  // namespace numtext
