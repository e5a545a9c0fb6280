#include "cli/batch.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "cli/line_reader.h"
#include "cli/parallel_for.h"
#include "solver/system_run.h"
#include "report/utf8.h"
#include "solver/scheme_layout.h"

namespace cli {

namespace {

// A batch is read in chunks: the lines that have arrived, up to these limits, are solved in
// parallel and then written in input order.
constexpr std::size_t kChunkLines = 1024;
constexpr std::size_t kChunkBytes = std::size_t{4} << 20;

// A chunk's strings are reused, so that ordinary lines cost no allocation, but they keep at most
// this much memory in all from one chunk to the next: a full chunk of ordinary lines with their
// longest reports (about 16 KB each) fits, while long lines that land in different places of
// later chunks no longer stay resident one after another (1024 places of 16 MiB each).
constexpr std::size_t kKeptBytes = std::size_t{16} << 20;

// What one input line or the command line's system gives: the report for the output, and the
// message for the error stream (empty when there is none).
struct Result {
  std::string report;
  std::string message;
};

template <class Fields>
void Solve(const Fields& fields, const RunOptions& options, Result& result) {
  const solver::SystemRun run = solver::RunSystem(fields, options.separator, options.explain, options.exact);
  report::AppendReport(run, options.format, result.report);
  if (run.outcome != solver::Outcome::kSolved) result.message = run.BoxText();
}

struct InputLine {
  std::size_t number = 0;
  std::string text;
  bool overlong = false;
  Result result;
};

// Frees every string of the chunk beyond the first kKeptBytes of memory, in chunk order.
void KeepWithinBound(std::vector<InputLine>& chunk) {
  std::size_t kept = 0;
  auto keepOrFree = [&kept](std::string& s) {
    if (kept + s.capacity() <= kKeptBytes)
      kept += s.capacity();
    else
      std::string().swap(s);
  };
  for (InputLine& line : chunk) {
    keepOrFree(line.text);
    keepOrFree(line.result.report);
    keepOrFree(line.result.message);
  }
}

void Process(InputLine& line, const RunOptions& options) {
  line.result.report.clear();
  line.result.message.clear();
  if (line.overlong) {
    line.result.message = "longer than " + std::to_string(kMaxLineBytes) + " bytes; skipped";
    return;
  }
  if (IsBlankLine(line.text)) return;
  std::size_t count = 0;
  if (const std::optional<entry::FieldTexts> fields = SplitFields(line.text, count))
    return Solve(*fields, options, line.result);
  // n equations take n(n+1) fields.
  if (!solver::EquationsForFieldCount(count)) {
    line.result.message = std::to_string(count) + " fields separated by \";\" where " + solver::FieldCountsText() +
                          " are needed (2 to 9 equations); skipped";
    return;
  }
  std::vector<std::string> fields;
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(line.text.find(';', start), line.text.size());
    fields.emplace_back(line.text, start, end - start);
    if (end == line.text.size()) break;
    start = end + 1;
  }
  Solve(std::span<const std::string>(fields), options, line.result);
}

// Writes results in order, an empty line between two reports where the format is a block of
// lines; remembers whether every system was solved and whether the output still works.
class ResultWriter {
 public:
  ResultWriter(report::Format format, std::ostream& out, std::ostream& err) : format_(format), out_(out), err_(err) {}

  // `lineNumber` 0 stands for the command line's system, whose message has no "line N: ".
  void Write(const Result& result, std::size_t lineNumber) {
    if (!result.report.empty()) {
      if (format_ != report::Format::kJson && wroteReport_) out_.put('\n');
      out_.write(result.report.data(), static_cast<std::streamsize>(result.report.size()));
      wroteReport_ = true;
    }
    if (result.message.empty()) return;
    allSolved_ = false;
    // The output first, so that on a terminal a message follows the table it belongs to.
    out_.flush();
    std::string line = lineNumber == 0 ? std::string() : "line " + std::to_string(lineNumber) + ": ";
    line += report::PrintableText(result.message);
    line += '\n';
    err_.write(line.data(), static_cast<std::streamsize>(line.size()));
    err_.flush();
  }

  bool OutputFailed() const { return !out_; }

  int ExitStatus() {
    out_.flush();
    if (!out_) {
      err_ << "trivekta-table: cannot write the output\n";
      return kExitNotAllSolved;
    }
    return allSolved_ ? kExitAllSolved : kExitNotAllSolved;
  }

 private:
  report::Format format_;
  std::ostream& out_;
  std::ostream& err_;
  bool wroteReport_ = false;
  bool allSolved_ = true;
};

}  // namespace

int RunFields(const entry::FieldTexts& fields, const RunOptions& options, std::ostream& out, std::ostream& err) {
  ResultWriter writer(options.format, out, err);
  Result result;
  Solve(fields, options, result);
  writer.Write(result, 0);
  return writer.ExitStatus();
}

int RunFields(const std::vector<std::string>& fields, const RunOptions& options, std::ostream& out, std::ostream& err) {
  ResultWriter writer(options.format, out, err);
  Result result;
  Solve(std::span<const std::string>(fields), options, result);
  writer.Write(result, 0);
  return writer.ExitStatus();
}

int RunBatch(std::istream& in, const RunOptions& options, std::ostream& out, std::ostream& err) {
  ResultWriter writer(options.format, out, err);
  LineReader reader(in, &out);
  const unsigned threads = options.threads != 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
  std::vector<InputLine> chunk(kChunkLines);  // reused; its strings keep their memory within kKeptBytes
  std::size_t number = 0;
  for (bool more = true; more;) {
    // Take the lines that are there; wait only for the first one of a chunk.
    std::size_t size = 0;
    std::size_t bytes = 0;
    while (size < chunk.size() && bytes < kChunkBytes && (size == 0 || !reader.WouldWait())) {
      InputLine& line = chunk[size];
      if (!reader.Next(line.text, line.overlong)) {
        more = false;
        break;
      }
      line.number = ++number;
      bytes += line.text.size();
      ++size;
    }
    ParallelFor(size, threads, [&](std::size_t i) { Process(chunk[i], options); });
    for (std::size_t i = 0; i < size; ++i) writer.Write(chunk[i].result, chunk[i].number);
    KeepWithinBound(chunk);
    if (writer.OutputFailed()) break;  // nobody reads the rest
  }
  return writer.ExitStatus();
}

}  // namespace cli
