// The batch reader and the report writers on any input, delivered in small pieces.
//
// Input: byte 0 picks the format, the separator and one or two threads; byte 1 seeds the sizes
// of the pieces (1 to 16 bytes) in which the rest arrives, as from a pipe. Then:
//   - the run in pieces gives the same output, messages and exit status as the whole input at
//     once;
//   - the exit status is 0 exactly when nothing went to the error stream;
//   - the error stream is well-formed UTF-8 lines "line N: …" with N rising, and holds no
//     control character or bidirectional formatting character;
//   - the output is well-formed UTF-8; in json it is one valid JSON object per accepted line (one
//     with n(n+1) ";"-separated fields for n from 2 to 9, not blank), with the keys cells,
//     answer, refused and error (after "size" for n other than 3), and cells the rows of its
//     table.
#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "cli/batch.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/text_checks.h"
#include "fuzz/json_check.h"
#include "numtext/faults.h"

namespace {

using fuzzcheck::HoldsTerminalControls;
using fuzzcheck::WellFormedUtf8;

// Hands out its text in pieces whose sizes come from a seeded generator; in_avail() tells only
// the current piece, as a pipe would.
class PieceBuffer : public std::streambuf {
 public:
  PieceBuffer(std::string_view text, unsigned seed) : text_(text), random_(seed) {}

 protected:
  int_type underflow() override {
    if (gptr() != nullptr && gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (position_ == text_.size()) return traits_type::eof();
    const std::size_t piece =
        std::min<std::size_t>(std::uniform_int_distribution<std::size_t>(1, 16)(random_), text_.size() - position_);
    char* begin = const_cast<char*>(text_.data()) + position_;
    setg(begin, begin, begin + piece);
    position_ += piece;
    return traits_type::to_int_type(*gptr());
  }
  std::streamsize showmanyc() override { return position_ == text_.size() ? -1 : 0; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  std::minstd_rand random_;
};

struct Run {
  std::string out, err;
  int status;
};

Run RunOn(std::istream& in, const cli::RunOptions& options) {
  std::ostringstream out, err;
  Run run;
  run.status = cli::RunBatch(in, options, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The lines that the tool must answer with a report: input split at "\n", a byte-order mark at
// the very start and a "\r" at a line's end dropped, blank lines (spaces and tabs only) skipped,
// and n(n+1) fields between the ";" for some n from 2 to 9.
std::size_t AcceptedLines(std::string_view input) {
  if (input.starts_with("\xEF\xBB\xBF")) input.remove_prefix(3);
  std::size_t accepted = 0;
  for (std::string_view line : Lines(input)) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    const auto fields = static_cast<std::size_t>(std::count(line.begin(), line.end(), ';')) + 1;
    for (std::size_t n = 2; n <= 9; ++n)
      if (fields == n * (n + 1)) ++accepted;
  }
  return accepted;
}

constexpr report::Format kFormats[] = {report::Format::kText, report::Format::kCsv,  report::Format::kMarkdown,
                                       report::Format::kJson, report::Format::kHtml, report::Format::kLatex};
constexpr std::string_view kSeparators[] = {",", ".", ";", "\u066B"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  numtext::ResetFloatingPoint();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  cli::RunOptions options;
  // Bits 0, 1 and 5 pick the format, so the seed inputs made before html and latex keep theirs.
  options.format = kFormats[((data[0] & 3) | ((data[0] >> 3) & 4)) % std::size(kFormats)];
  options.separator = *numtext::DecimalSeparator::FromText(kSeparators[(data[0] >> 2) & 3]);
  options.threads = 1 + ((data[0] >> 4) & 1);
  const std::string input(reinterpret_cast<const char*>(data + 2), size - 2);

  std::istringstream whole(input);
  const Run reference = RunOn(whole, options);
  PieceBuffer pieces(input, data[1]);
  std::istream piecewise(&pieces);
  const Run run = RunOn(piecewise, options);
  FUZZ_CHECK(run.out == reference.out && run.err == reference.err && run.status == reference.status);

  FUZZ_CHECK(run.status == (run.err.empty() ? cli::kExitAllSolved : cli::kExitNotAllSolved));
  FUZZ_CHECK(WellFormedUtf8(run.err) && !HoldsTerminalControls(run.err));
  FUZZ_CHECK(run.err.empty() || run.err.back() == '\n');
  std::size_t lastNumber = 0;
  for (std::string_view message : Lines(run.err)) {
    if (message.empty()) continue;  // after the last "\n"
    FUZZ_CHECK(message.starts_with("line "));
    const std::size_t colon = message.find(": ");
    FUZZ_CHECK(colon != std::string_view::npos);
    const std::size_t number = std::stoul(std::string(message.substr(5, colon - 5)));
    FUZZ_CHECK(number > lastNumber);
    lastNumber = number;
  }

  FUZZ_CHECK(WellFormedUtf8(run.out));
  if (options.format == report::Format::kJson) {
    FUZZ_CHECK(run.out.empty() || run.out.back() == '\n');
    std::size_t objects = 0;
    for (std::string_view line : Lines(run.out)) {
      if (line.empty()) continue;  // after the last "\n"
      FUZZ_CHECK(jsoncheck::IsReportObject(line));
      ++objects;
    }
    FUZZ_CHECK(objects == AcceptedLines(input));
  }
  numtext::ResetFloatingPoint();
  return 0;
}
