#include "cli/line_reader.h"

#include <algorithm>
#include <cstring>

namespace cli {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

LineReader::LineReader(std::istream& in, std::ostream* flushBeforeWait, std::size_t maxBytes)
    : in_(in), flushBeforeWait_(flushBeforeWait), maxBytes_(maxBytes), buffer_(kBufferBytes) {}

bool LineReader::Fill() {
  std::streambuf* source = in_.rdbuf();
  if (source == nullptr) return false;
  if (source->in_avail() <= 0 && flushBeforeWait_ != nullptr) flushBeforeWait_->flush();
  // sgetc waits for one read at most; then only what has already arrived is taken, so a line is
  // handled as soon as it is complete, not when a whole buffer has filled.
  if (std::char_traits<char>::eq_int_type(source->sgetc(), std::char_traits<char>::eof())) return false;
  const std::streamsize available = std::max<std::streamsize>(source->in_avail(), 1);
  const auto wanted = static_cast<std::streamsize>(std::min<std::size_t>(buffer_.size(), available));
  const std::streamsize got = source->sgetn(buffer_.data(), wanted);
  if (got <= 0) return false;
  begin_ = 0;
  end_ = static_cast<std::size_t>(got);
  return true;
}

bool LineReader::WouldWait() const {
  if (begin_ < end_) return false;
  std::streambuf* source = in_.rdbuf();
  return source == nullptr || source->in_avail() <= 0;
}

bool LineReader::Next(std::string& line, bool& overlong) {
  line.clear();
  overlong = false;
  bool sawAnything = false;
  for (;;) {
    if (begin_ == end_ && !Fill()) break;
    sawAnything = true;
    const char* start = buffer_.data() + begin_;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
    const std::size_t taken = newline != nullptr ? static_cast<std::size_t>(newline - start) : end_ - begin_;
    if (!overlong) {
      // One byte beyond the limit is room for the "\r" of a CRLF, which does not count.
      if (line.size() + taken > maxBytes_ + 1) {
        overlong = true;
        std::string().swap(line);  // give the memory back at once
      } else {
        line.append(start, taken);
      }
    }
    begin_ += taken;
    if (newline != nullptr) {
      ++begin_;
      break;
    }
  }
  if (!sawAnything) return false;

  if (atStart_ && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
  atStart_ = false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > maxBytes_) {
    overlong = true;
    line.clear();
  }
  return true;
}

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

std::optional<entry::FieldTexts> SplitFields(std::string_view line, std::size_t& count) {
  count = static_cast<std::size_t>(std::count(line.begin(), line.end(), ';')) + 1;
  if (count != entry::kFieldCount) return std::nullopt;
  entry::FieldTexts fields;
  std::size_t start = 0;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const std::size_t end = k + 1 < fields.size() ? line.find(';', start) : line.size();
    fields[k].assign(line.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

}  // namespace cli
