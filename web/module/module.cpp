// The WebAssembly module's entry points: trivekta-table as a function of its arguments, its
// standard input and the regional settings' separator, with its output, messages and exit status
// kept for the caller (api.mjs) to take.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <istream>
#include <exception>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tool.h"
#include "numtext/faults.h"
#include "numtext/separator.h"
#include "report/report.h"
#include "teach/student_table.h"

namespace {

std::string output;
std::string messages;

// The host's standard streams, for a module that runs as a process (the Node command): reads and
// writes go to functions that the host put on the module, hostRead(bytes) -> count (0 at the
// end) and hostWrite(fd, bytes) -> false when the write failed.
EM_JS(int, host_read, (char* buffer, int size), { return Module['hostRead'](HEAPU8.subarray(buffer, buffer + size)); });
EM_JS(int, host_write, (int fd, const char* bytes, int size),
      { return Module['hostWrite'](fd, HEAPU8.subarray(bytes, bytes + size)) ? 1 : 0; });

class HostBuffer : public std::streambuf {
 public:
  explicit HostBuffer(int fd) : fd_(fd) {
    if (fd_ == 0) {
      setg(buffer_, buffer_, buffer_);
    } else {
      setp(buffer_, buffer_ + sizeof buffer_);
    }
  }
  ~HostBuffer() override { sync(); }

 protected:
  int_type underflow() override {
    const int got = host_read(buffer_, sizeof buffer_);
    if (got <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(buffer_[0]);
  }

  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return fd_ == 0 || Drain() ? 0 : -1; }

 private:
  bool Drain() {
    const int size = static_cast<int>(pptr() - pbase());
    setp(buffer_, buffer_ + sizeof buffer_);
    return size == 0 || host_write(fd_, buffer_, size) != 0;
  }

  int fd_;
  char buffer_[64 * 1024];
};

// The standard input read where the caller put it, instead of copied: the input may be most of
// the module's memory.
class InputBuffer : public std::streambuf {
 public:
  InputBuffer(const char* bytes, std::size_t size) {
    char* begin = const_cast<char*>(bytes);  // only ever read
    setg(begin, begin, begin + size);
  }
};

std::vector<std::string_view> Arguments(const char* args, std::size_t argsSize) {
  std::vector<std::string_view> arguments;
  for (std::size_t begin = 0; begin < argsSize;) {
    const std::string_view arg(args + begin);
    arguments.push_back(arg);
    begin += arg.size() + 1;
  }
  return arguments;
}

cli::ToolEnvironment Environment(const char* separator, std::size_t separatorSize) {
  cli::ToolEnvironment environment;
  // An empty text: the settings name no locale (check then reads the separator off the table).
  if (separatorSize > 0)
    environment.localeSeparator = numtext::DecimalSeparator::FromLocaleText({separator, separatorSize});
  environment.threads = 1;
  // Qt prints the desktop tool's PDF worksheets; here a page prints the HTML one.
  environment.writePdf = [](const cli::PdfPageSource&, int) -> std::string {
    return "the WebAssembly build has no PDF writer; use --format html or latex and print that";
  };
  return environment;
}

// The text before its first empty line (after some text), or std::nullopt when it has none. The
// page's "Копировать таблицу" writes the table, an empty line, then the answer and the exact
// solution, which the check's reader does not take as a table's tail.
std::optional<std::string_view> BeforeEmptyLine(std::string_view text) {
  std::size_t at = 0;
  bool content = false;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) {
      if (content) return text.substr(0, at);
    } else {
      content = true;
    }
    at = end + 1;
  }
  return std::nullopt;
}

// {"cells": [rows of texts, row 0 first], "headings": [row, column]} for a table as the check
// reads it, or {"error": "строка файла …, знак …: …"}.
std::string ReadTableJson(std::string_view text) {
  teach::ReadError error;
  std::optional<teach::StudentTable> table = teach::ReadStudentTable(text, error);
  if (!table) {
    teach::ReadError ignored;
    if (const auto head = BeforeEmptyLine(text)) table = teach::ReadStudentTable(*head, ignored);
  }
  std::string json;
  if (!table) {
    json = "{\"error\": ";
    report::AppendJsonString(error.Text(), json);
    return json + "}";
  }
  json = "{\"cells\": [";
  for (int r = 0; r < table->layout.Rows(); r++) {
    json += r == 0 ? "[" : ", [";
    for (int c = 0; c < table->layout.Columns(); c++) {
      if (c > 0) json += ", ";
      report::AppendJsonString(table->Cell(c, r), json);
    }
    json += "]";
  }
  json += "], \"heading_row\": ";
  json += table->headingRow ? "true" : "false";
  json += ", \"heading_column\": ";
  json += table->headingColumn ? "true" : "false";
  return json + "}";
}

}  // namespace

extern "C" {

// `args`: the arguments without the program name, each followed by a NUL byte, `argsSize` bytes
// in all. `separator`: the regional settings' decimal separator as text (the one-character rule
// applies, as for the native tool's locale; empty where they name no locale). `input`: the whole
// standard input. Returns -1 when the run ran out of memory, -2 when it failed otherwise (the reason
// as the messages): the caller then has no result, and the module stays usable.
EMSCRIPTEN_KEEPALIVE int trivekta_run(const char* args, std::size_t argsSize, const char* separator,
                                      std::size_t separatorSize, const char* input, std::size_t inputSize) {
  numtext::ResetFloatingPoint();
  output.clear();
  messages.clear();
  try {
    InputBuffer inBuffer(input, inputSize);
    std::istream in(&inBuffer);
    std::ostringstream out, err;
    const int status = cli::RunTool(Arguments(args, argsSize), Environment(separator, separatorSize), in, out, err);
    output = std::move(out).str();
    messages = std::move(err).str();
    return status;
  } catch (const std::bad_alloc&) {
    std::string().swap(output);
    std::string().swap(messages);
    messages = "out of memory";
    return -1;
  } catch (const std::exception& error) {
    std::string().swap(output);
    messages = error.what();
    return -2;
  }
}

// What the last run wrote: stream 1 its output, stream 2 its messages.
EMSCRIPTEN_KEEPALIVE const char* trivekta_written(int stream) { return stream == 1 ? output.data() : messages.data(); }

EMSCRIPTEN_KEEPALIVE std::size_t trivekta_written_size(int stream) {
  return stream == 1 ? output.size() : messages.size();
}

// The same run on the host's standard streams (see HostBuffer): nothing is kept.
EMSCRIPTEN_KEEPALIVE int trivekta_run_process(const char* args, std::size_t argsSize, const char* separator,
                                              std::size_t separatorSize) {
  numtext::ResetFloatingPoint();
  HostBuffer inBuffer(0), outBuffer(1), errBuffer(2);
  std::istream in(&inBuffer);
  std::ostream out(&outBuffer), err(&errBuffer);
  const int status = cli::RunTool(Arguments(args, argsSize), Environment(separator, separatorSize), in, out, err);
  out.flush();
  err.flush();
  return status;
}

// The table in `input` as `trivekta-table check` reads it (any of its layouts: the tool's text and
// csv, a spreadsheet's paste, with or without headings), its cells as written, for a page to put
// into its grid: the json is then the output (trivekta_written(1)). Returns 0, or -1 when out of
// memory.
EMSCRIPTEN_KEEPALIVE int trivekta_read_table(const char* input, std::size_t inputSize) {
  output.clear();
  messages.clear();
  try {
    output = ReadTableJson({input, inputSize});
    return 0;
  } catch (const std::bad_alloc&) {
    std::string().swap(output);
    messages = "out of memory";
    return -1;
  }
}

// Frees the last run's texts.
EMSCRIPTEN_KEEPALIVE void trivekta_release() {
  std::string().swap(output);
  std::string().swap(messages);
}

}  // extern "C"
