// The command-line tool's work, without the command line: solve one system given as twelve
// field texts, or a stream of them, one per line, and write the reports.
//
// How the pieces fit: LineReader splits the input into lines and SplitFields a line into its
// twelve texts; RunSystem (system_run.h) does what the Solve button does, on a fresh table; the
// report writers (report.h) print the table and answer; the message-box or error-box text goes
// to the error stream. main.cpp only reads the command line (command_line.h) and the regional
// settings.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "entry/entry.h"
#include "numtext/separator.h"
#include "report/report.h"

namespace cli {

// Exit status.
inline constexpr int kExitAllSolved = 0;     // every system solved
inline constexpr int kExitNotAllSolved = 1;  // a system refused or stopped, a line malformed, or output failed
inline constexpr int kExitUsage = 2;         // a wrong command line

struct RunOptions {
  report::Format format = report::Format::kText;
  numtext::DecimalSeparator separator;
  unsigned threads = 0;  // for a batch: 0 uses every processor; the output is the same either way
  bool explain = false;  // --explain
  bool exact = false;    // --exact
};

// One system. The report goes to `out` (nothing for text, csv or markdown when the window would
// show no table); a refused or stopped system's box text goes to `err` as its own line.
int RunFields(const entry::FieldTexts& fields, const RunOptions& options, std::ostream& out, std::ostream& err);
// A system of n equations given by its n(n+1) field texts.
int RunFields(const std::vector<std::string>& fields, const RunOptions& options, std::ostream& out, std::ostream& err);

// Systems from `in`, one per line, each in a fresh table, in input order; blank lines skipped.
// A line of n(n+1) fields is a system of n equations (2 to 9). Messages on `err` begin with
// "line N: " (N counts every line from 1, blank ones too). A line with any other number of
// fields, or longer than kMaxLineBytes, gets a message and no report.
// For text, csv and markdown an empty line parts one system's report from the next. The lines
// that have arrived are solved in parallel, in chunks, and written in input order; output is
// flushed before the input is waited for, so a line is answered as soon as it is complete.
// Memory is that of one chunk and its reports; little more is kept from one chunk to the next.
int RunBatch(std::istream& in, const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cli
