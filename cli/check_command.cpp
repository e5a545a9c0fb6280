/*
 * Marks students' calculation tables against the program's own solve, one table at a time or a
 * whole class into one gradebook. RunCheckCommand reads the options, then either marks one input
 * (a file, standard input or a spreadsheet archive) through CheckInput and prints its marking in
 * the chosen format, or hands the positional paths to RunClass. RunClass builds a ClassRun, which
 * walks files and folders, reads each file with ReadFile and writes a gradebook row per file as it
 * goes; with a class list it first matches every file to a student and marks only after the walk,
 * in the list's order. Exit status comes from the flags ClassRun keeps or from the single marking,
 * with write failures outranking unreadable input, and that outranking wrong answers.
 */
#include "cli/check_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>

#include "cli/batch.h"
#include "cli/feedback_pages.h"
#include "cli/output_file.h"
#include "cli/separator_option.h"
#include "cli/spreadsheet_file.h"
#include "cli/subcommand_options.h"
#include "report/gradebook_report.h"
#include "report/marking_report.h"
#include "report/utf8.h"
#include "solver/scheme_layout.h"
#include "teach/roster.h"
#include "teach/table_check.h"
#include "teach/variant.h"

namespace cli {

namespace {

// A table is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxInputBytes = std::size_t{1} << 20;

// Status 2 for input that could not be marked: the same number as kExitUsage, so a script cannot
// tell a bad command line from an unreadable table by the status alone.
constexpr int kExitUnreadable = 2;

// Shown both when open refuses a link under O_NOFOLLOW and when a folder walk meets a link without
// --follow-links, so the two paths give one wording.
constexpr std::string_view kLinkNotFollowed = "символическая ссылка, не открыта (--follow-links открывает такие)";

// What the system said, in Russian as every message of check is: the C library's own words are
// English whatever the regional settings.
std::string ErrnoInWords(int code) {
  // Only the common codes are translated; any other falls through to the C library's English text
  // from strerror.
  switch (code) {
    case ENOENT:
      return "нет такого файла или папки";
    case EACCES:
    case EPERM:
      return "нет прав";
    case ENOTDIR:
      return "часть пути — не папка";
    case EISDIR:
      return "это папка";
    case ELOOP:
      return "ссылки замыкаются в круг или их слишком много подряд";
    case ENAMETOOLONG:
      return "слишком длинное имя";
    case EIO:
      return "ошибка ввода-вывода";
    case ENOSPC:
      return "на диске нет места";
    case EROFS:
      return "только для чтения";
    case EMFILE:
    case ENFILE:
      return "открыто слишком много файлов";
    default:
      return std::strerror(code);
  }
}

// "6, 12, 20, 30, 42, 56, 72 или 90".
std::string FieldCountsInRussian() {
  // Only the last " or " is replaced (rfind), so a list "6, 12 or 20" becomes "6, 12 или 20"; the
  // 4 is the length of " or ". A text without " or " is returned unchanged.
  std::string text = solver::FieldCountsText();
  if (const std::size_t or_ = text.rfind(" or "); or_ != std::string::npos) text.replace(or_, 4, " или ");
  return text;
}
// Distinct from "not correct", so that a script does not take a full disk for a student's slip.
constexpr int kExitWriteFailed = 3;

// The names are matched exactly and case-sensitively; "csv" is not a single-table format and gives
// std::nullopt here, since csv is a gradebook format for --class only.
std::optional<report::MarkingFormat> MarkingFormatNamed(std::string_view name) {
  if (name == "text") return report::MarkingFormat::kText;
  if (name == "markdown") return report::MarkingFormat::kMarkdown;
  if (name == "html") return report::MarkingFormat::kHtml;
  if (name == "json") return report::MarkingFormat::kJson;
  return std::nullopt;
}

// The message goes through PrintableText because it may quote what the user typed; every usage
// error ends with the help hint and status 2.
int UsageError(std::ostream& err, const std::string& message) {
  err << "trivekta-table check: " << report::PrintableText(message) << "\nПодробнее: trivekta-table check --help\n";
  return kExitUsage;
}

// The options that weigh the score, each a plain decimal ("," or "."): the points up to 1000, the
// shares from 0 to 1.
struct WeightOption {
  // The option's name without its leading "--", as looked up in the parsed values.
  std::string_view name;
  // A pointer to member, so one loop in ReadWeights can set any of the five weights of a
  // MarkWeights.
  double teach::MarkWeights::*weight;
  // The upper bound; the lower bound 0 needs no field, since a text of digits and one point cannot
  // be negative.
  double most;
};
// Each row pairs an option with the MarkWeights field it sets and its largest value: 1000 for
// points, 1 for shares.
constexpr WeightOption kWeightOptions[] = {
    {"cell-points", &teach::MarkWeights::cellPoints, 1000},
    {"answer-points", &teach::MarkWeights::answerPoints, 1000},
    {"rounding-share", &teach::MarkWeights::roundingShare, 1},
    {"from-key-share", &teach::MarkWeights::fromKeyShare, 1},
    {"control-penalty", &teach::MarkWeights::controlPenalty, 1000},
};

// "" when every weight option given is a number in its range; else the usage message.
std::string ReadWeights(const std::map<std::string, std::string, std::less<>>& values, teach::MarkWeights& weights) {
  // Options not given leave their weight at whatever `weights` held, so the defaults of
  // MarkWeights survive for every option left out.
  for (const WeightOption& option : kWeightOptions) {
    const auto it = values.find(option.name);
    if (it == values.end()) continue;
    std::string text = it->second;
    // "," and "." are both accepted as the decimal point by turning commas into points before
    // parsing.
    std::replace(text.begin(), text.end(), ',', '.');
    // Only digits and at most one point, with no point at either end: "0,5" becomes "0.5" and
    // passes, while ".5", "5.", "1e3", "-1" and "" all fail; strtod then never meets a sign,
    // exponent or hex form.
    const bool plain = !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos &&
                       std::count(text.begin(), text.end(), '.') <= 1 && text.front() != '.' && text.back() != '.';
    // -1 stands for a text that is not plain, so both failures fall into the same message below.
    const double value = plain ? std::strtod(text.c_str(), nullptr) : -1;
    // A plain value above `most` is refused; for example --rounding-share 1,5 gives 1.5 > 1. The
    // message quotes the text as typed, before the comma was replaced.
    if (!plain || value > option.most)
      return "--" + std::string(option.name) + " — число от 0 до " + (option.most == 1 ? "1" : "1000") + ", а не «" +
             it->second + "»";
    // Weights already read stay set even when a later option is refused, but the caller stops at
    // the first error.
    weights.*option.weight = value;
  }
  return {};
}

// Up to kMaxInputBytes + 1 bytes, so that an overlong input can be told.
bool ReadAll(std::istream& in, std::string& text) {
  // Reads in 64 KiB blocks and stops once the text is past kMaxInputBytes, so an endless stream is
  // not read to its end and CheckInput can still see that the input was too long.
  text.clear();
  char buffer[65536];
  while (in && text.size() <= kMaxInputBytes) {
    in.read(buffer, sizeof buffer);
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  // End of input sets failbit, not badbit, so a normal end counts as success; only a stream error
  // makes this false.
  return !in.bad();
}

// Marks one input; an input too long to be a table is not read as one.
teach::TableCheck CheckInput(const std::string& input, std::span<const std::string> fields, const std::string& variant,
                             std::optional<numtext::DecimalSeparator> separator, teach::VariantSystems& variants,
                             std::optional<int> equations, const teach::MarkWeights& weights) {
  // Too long to be a table: a TableCheck carrying only the error, with no marking, which callers
  // report as "не проверено".
  if (input.size() > kMaxInputBytes) {
    teach::TableCheck result;
    result.error = "длиннее " + std::to_string(kMaxInputBytes) + " байт; это не таблица";
    return result;
  }
  // An .xlsx or .ods file: its first sheet, read as a spreadsheet's paste.
  if (IsZipArchive(input)) {
    std::string text;
    teach::TableCheck result;
    if (!SpreadsheetAsText(input, separator, text, result.error)) return result;
    return teach::CheckTable(text, fields, variant, separator, variants, equations, weights);
  }
  return teach::CheckTable(input, fields, variant, separator, variants, equations, weights);
}

// What is wrong with an entry that is not a regular file, in words.
std::string KindInWords(mode_t mode) {
  // The order matters only for wording; a symbolic link is reported here only when the mode came
  // from lstat, since stat and fstat describe the target.
  if (S_ISDIR(mode)) return "папка";
  if (S_ISFIFO(mode)) return "именованный канал";
  if (S_ISSOCK(mode)) return "сокет";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "устройство";
  if (S_ISLNK(mode)) return "символическая ссылка";
  return "не обычный файл";
}

// Reads a file into `input`; false with `error` set when it cannot. It is opened without
// blocking, so that a named pipe with no writer is never waited on: one named on its own (such as
// the shell's <(…)) is read as far as its writer goes, or found empty. A class's files must be
// regular files (a pipe or device in a class folder is no student's table), and a symbolic link
// is opened only when `followLinks`.
bool ReadFile(const std::string& path, bool regularOnly, bool followLinks, std::string& input, std::string& error) {
  // `input` is cleared first, so after a failure it holds at most what was read before the error.
  input.clear();
  // O_NONBLOCK makes opening a FIFO with no writer return at once instead of waiting; O_NOFOLLOW
  // makes a final symbolic link fail with ELOOP; O_NOCTTY keeps a terminal device from becoming
  // the controlling terminal.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    // ELOOP without followLinks is almost surely the refused link, so it gets the link message
    // rather than the translated "links in a loop".
    error = errno == ELOOP && !followLinks ? std::string(kLinkNotFollowed) : "не читается: " + ErrnoInWords(errno);
    return false;
  }
  struct stat status;
  bool ok = ::fstat(fd, &status) == 0;
  if (!ok) {
    error = "не читается: " + ErrnoInWords(errno);
  } else if (S_ISDIR(status.st_mode) || (regularOnly && !S_ISREG(status.st_mode))) {
    error = KindInWords(status.st_mode) + ", а не файл таблицы";
    ok = false;
  }
  // A pipe with a writer is read to its end like any file.
  if (ok && !S_ISREG(status.st_mode)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  char buffer[65536];
  // Stops once the input passes kMaxInputBytes, as ReadAll does, so the caller can still tell an
  // overlong file.
  while (ok && input.size() <= kMaxInputBytes) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A read cut short by a signal is simply retried.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "не читается: " + ErrnoInWords(errno);
      ok = false;
    } else if (got == 0) {
      break;
    } else {
      input.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return ok;
}

// Used for the single-table report: flushing at once makes a failed write show in the stream state
// here, so it becomes status 3 and not a silent loss.
int WriteOut(const std::string& text, std::ostream& out, std::ostream& err) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (out) return kExitAllSolved;
  err << "trivekta-table check: не удалось записать вывод\n";
  return kExitWriteFailed;
}

// One entry of a class: a file to mark (with the name of its student), or one that gets a row
// saying why it was not marked.
struct ClassEntry {
  // The path as opened: the command-line name, or the folder prefix joined with the entry's name.
  std::string path;
  // What the gradebook's file column shows; for a lone folder this is the bare name, else the
  // path.
  std::string student;
  std::string notMarked;  // "" to mark it
  // A folder's entries copy --follow-links; a name given on the command line is built with true.
  bool followLinks = true;
  // Set only by Visit when a class list is given; an index into the roster's students, used to
  // order rows and place them.
  std::optional<std::size_t> listed;  // its student of the class list, when one matches
};

// The name line of a file's table, "" when it has none or is not a table: read as marking reads
// it, without marking it.
std::string NameLineOf(const std::string& input, std::optional<numtext::DecimalSeparator> separator,
                       std::optional<int> equations) {
  // Mirrors CheckInput's input handling (size cap, spreadsheet conversion) so a file is matched by
  // the same name line that marking would show, but without solving anything.
  if (input.size() > kMaxInputBytes) return {};
  std::string spreadsheet, error;
  // A spreadsheet that cannot be converted gives "", so the file falls back to matching nobody.
  if (IsZipArchive(input) && !SpreadsheetAsText(input, separator, spreadsheet, error)) return {};
  teach::ReadError readError;
  const std::optional<teach::StudentTable> table =
      teach::ReadStudentTable(IsZipArchive(input) ? spreadsheet : input, readError, equations);
  return table ? table->name : std::string();
}

// Two variant codes that name one system ("2026-4" and "2026-4-n3"), or the same text.
bool SameVariant(const std::string& a, const std::string& b) {
  // One error string serves both parses and is never read: only whether each code parsed matters.
  std::string error;
  const std::optional<teach::Variant> first = teach::ParseVariantCode(a, error);
  const std::optional<teach::Variant> second = teach::ParseVariantCode(b, error);
  // When either text is not a valid code, they must be equal as texts; "2026-4" and "2026-4" still
  // match.
  return first && second ? *first == *second : a == b;
}

// The file's own name, without its folders: what a class list matches.
std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The name that a student's page is called by: the class list's, else the file's name line, else
// the file's name without its extension.
std::string PageName(const teach::GradebookEntry& row, const std::string& path) {
  // The class list's name wins, so a page is named the same way the gradebook names the student.
  if (!row.rosterName.empty()) return row.rosterName;
  if (!row.name.empty()) return row.name;
  // stem() drops only the last extension: "ivanov.csv" gives "ivanov".
  return std::filesystem::path(path).stem().string();
}

// Holds the settings of one --class run and what it has met so far: the counts of files per
// student, the entries waiting for list order, the class summary for the HTML gradebook's end and
// the four flags that Status turns into an exit code.
class ClassRun {
 public:
  // Everything is copied in, so the caller's values need not outlive the run; only the two streams
  // are kept by reference and must outlive it.
  ClassRun(const std::string& format, const std::string& variant, std::optional<numtext::DecimalSeparator> separator,
           std::optional<int> equations, const teach::MarkWeights& weights, bool followLinks,
           std::optional<teach::Roster> roster, const std::string& feedback, std::ostream& out, std::ostream& err)
      : html_(format == "html"),
        variant_(variant),
        separator_(separator),
        equations_(equations),
        weights_(weights),
        followLinks_(followLinks),
        roster_(std::move(roster)),
        feedback_(feedback),
        out_(out),
        err_(err) {
    // One counter per student of the list, so Place can tell a second file of the same student.
    if (roster_) handedIn_.assign(roster_->students.size(), 0);
  }

  // Marks each argument, a file or a folder; false once the gradebook cannot be written. Without
  // a class list each file is marked as it is met. With one, the rows follow the list: the files
  // are first matched to their students (by their names, else by their name lines: cheap, and
  // only the names are kept), then marked a student at a time in the list's order, a student who
  // handed nothing getting a row "не сдано" in its place, and the files of nobody after them.
  bool Run(const std::vector<std::string>& paths) {
    // The heading is written before any path is looked at, so even a run whose every path fails
    // has a gradebook frame; its columns depend on whether a class list is used.
    std::string start;
    if (html_)
      report::AppendGradebookHtmlStart(start, roster_.has_value());
    else
      report::AppendGradebookCsvHeading(start, roster_.has_value());
    if (!Write(start)) return false;
    for (const std::string& path : paths) {
      // A name given on the command line is taken as meant, link or not.
      std::error_code error;
      // An error from is_directory (such as a missing path) leaves `folder` false, so the path is
      // passed to Visit as a file and its read error becomes a row.
      const bool folder = std::filesystem::is_directory(path, error);
      if (!folder) {
        // A name from the command line is its own student name and always follows links, whatever
        // --follow-links says.
        if (!Visit({path, path, "", true, std::nullopt})) return false;
      } else if (!MarkFolder(path, paths.size() == 1)) {
        return false;
      }
    }
    // With a class list nothing has been marked yet; this is where every collected entry gets its
    // row.
    if (roster_ && !MarkInListOrder()) return false;
    std::string end;
    // The HTML end is built from summary_, which Mark filled from every marked file; the CSV has
    // no end text.
    if (html_) report::AppendGradebookHtmlEnd(summary_, end);
    return Write(end);
  }

  // Must be called before Run, so MarkFolder can leave the class list itself out when it lies in a
  // class folder.
  void SetRosterPath(const std::string& path) { rosterPath_ = path; }

  // Write failures (status 3) outrank an unmarked file (2), which outranks a wrong cell, wrong
  // answer or missing student (1); 0 only when none of these happened.
  int Status() const {
    return writeFailed_ || pageFailed_ ? kExitWriteFailed
           : unreadable_               ? kExitUnreadable
           : allCorrect_               ? kExitAllSolved
                                       : kExitNotAllSolved;
  }

 private:
  // The entries of a folder in the order of their names. Only the names are kept, so that
  // memory holds one file at a time however many there are. A student is named by the file's
  // path within the folder, or with the folder's own name when several were given, so that
  // "a/ivanov.csv", "a/ivanov.txt" and "b/ivanov.csv" stay three students.
  bool MarkFolder(const std::string& folder, bool alone) {
    // Only the names are gathered before marking, so the whole folder is sorted first and the rows
    // come out in name order.
    std::error_code error;
    std::vector<std::string> names;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
      names.push_back(it->path().filename().string());
    // A folder that cannot be read sets unreadable_ (status 2) but returns true, since false is
    // kept for output failures that stop the whole run; the other paths are still marked.
    if (error) {
      err_ << "trivekta-table check: папка " << report::PrintableText(folder) << " не читается: "
           << (error.category() == std::generic_category() || error.category() == std::system_category()
                   ? ErrnoInWords(error.value())
                   : error.message())
           << '\n';
      unreadable_ = true;
      return true;
    }
    // A plain byte-wise sort of the names, so the order follows their bytes, not any language's
    // alphabet.
    std::sort(names.begin(), names.end());
    // A trailing "/" given by the user is kept rather than doubled.
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    for (const std::string& name : names) {
      // With several paths the student's name carries the folder prefix, keeping files of the same
      // name in different folders apart.
      ClassEntry entry{prefix + name, alone ? name : prefix + name, "", followLinks_, std::nullopt};
      // Hidden entries, including "." files of any kind, get a message but no row.
      if (name.starts_with(".")) {
        Skipped(entry, "скрытый файл, не проверяется");
        continue;
      }
      // The class list kept beside the students' files is nobody's work.
      if (std::error_code same; !rosterPath_.empty() && std::filesystem::equivalent(entry.path, rosterPath_, same)) {
        Skipped(entry, "список класса (--roster), не проверяется");
        continue;
      }
      struct stat status;
      // lstat so that a link is seen as a link; a failure becomes a row saying why, and the code
      // further down skips its mode check because notMarked is already set.
      if (::lstat(entry.path.c_str(), &status) != 0) {
        entry.notMarked = "не читается: " + ErrnoInWords(errno);
      } else if (S_ISLNK(status.st_mode) && followLinks_) {
        // After stat, status describes the target, so the regular-file check further down applies
        // to what the link leads to.
        if (::stat(entry.path.c_str(), &status) != 0)
          entry.notMarked = "символическая ссылка никуда не ведёт: " + ErrnoInWords(errno);
        else if (S_ISDIR(status.st_mode)) {
          Skipped(entry, "символическая ссылка на папку; вложенные папки не проверяются");
          continue;
        }
      } else if (S_ISLNK(status.st_mode)) {
        // An unfollowed link gets a row, not just a message, so the teacher sees that a student's
        // file was left out.
        entry.notMarked = kLinkNotFollowed;
      } else if (S_ISDIR(status.st_mode)) {
        Skipped(entry, "папка; вложенные папки не проверяются");
        continue;
      }
      // Pipes, devices and sockets are marked as not tables here and never opened, so nothing
      // waits on a pipe in a class folder.
      if (entry.notMarked.empty() && !S_ISREG(status.st_mode))
        entry.notMarked = KindInWords(status.st_mode) + ", а не файл таблицы";
      if (!Visit(std::move(entry))) return false;
    }
    return true;
  }

  // An entry met: marked at once, or with a class list matched to its student and kept (its
  // names only) for MarkInListOrder.
  bool Visit(ClassEntry entry) {
    // Without a class list, rows come out in the order entries are met.
    if (!roster_) return Mark(entry);
    // The file's own name is tried first; only when that names nobody is the file read for its
    // name line.
    entry.listed = roster_->MatchFileName(FileNameOf(entry.path));
    // A file named otherwise may still say whose it is by its name line.
    if (std::string input, error;
        !entry.listed && entry.notMarked.empty() && ReadFile(entry.path, true, entry.followLinks, input, error))
      entry.listed = roster_->MatchName(NameLineOf(input, separator_, equations_));
    matched_.push_back(std::move(entry));
    return true;
  }

  // The rows of a class list's students in its order, each student's files in the order met, then
  // the files that match nobody.
  bool MarkInListOrder() {
    // Indices are sorted instead of the entries, and stable_sort keeps each student's files in the
    // order they were met.
    std::vector<std::size_t> order(matched_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Entries that match nobody sort after every real student's index.
    static constexpr std::size_t kNobody = std::numeric_limits<std::size_t>::max();
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
      // For example, listed values [1, none, 0, 1] give the order [2, 0, 3, 1]: student 0's file,
      // student 1's two files, then the unmatched one.
      return matched_[a].listed.value_or(kNobody) < matched_[b].listed.value_or(kNobody);
    });
    std::size_t next = 0;
    for (std::size_t student = 0; student < roster_->students.size(); ++student) {
      bool handed = false;
      // Takes every consecutive entry of this student; `handed` becomes true only after at least
      // one was marked.
      for (; next < order.size() && matched_[order[next]].listed == student; ++next, handed = true)
        if (!Mark(matched_[order[next]])) return false;
      // A student with no file still gets a row, so the gradebook lists the whole class.
      if (!handed && !NotHandedIn(roster_->students[student])) return false;
    }
    // What is left after the last student are the files that matched nobody.
    for (; next < order.size(); ++next)
      if (!Mark(matched_[order[next]])) return false;
    return true;
  }

  // A student of the list who handed nothing: no score, and the class's work is not all done.
  bool NotHandedIn(const teach::RosterStudent& student) {
    // The row has no marking, so it carries no score; the gradebook writers decide how that looks.
    teach::GradebookEntry row;
    row.rosterName = student.name;
    row.identifier = student.identifier;
    row.variant = student.variant;
    row.note = "не сдано";
    // A missing piece of work makes the run's status 1 even when every handed-in table is correct.
    allCorrect_ = false;
    return WriteRow(row);
  }

  // A message on the error stream only: no gradebook row and no change to the exit status.
  void Skipped(const ClassEntry& entry, std::string_view why) {
    err_ << "trivekta-table check: " << report::PrintableText(entry.path) << ": " << why << '\n';
  }

  // The variant that a student of the list is marked against: the list's, else --variant.
  const std::string& VariantFor(std::optional<std::size_t> student) const {
    // A student index is set only when a class list exists, so roster_ is never dereferenced
    // without one; a list line with a blank variant falls back to --variant, and that to "", where
    // CheckTable finds the variant itself.
    return student && !roster_->students[*student].variant.empty() ? roster_->students[*student].variant : variant_;
  }

  // Makes one gradebook row from one entry; returns false only when the row cannot be written,
  // which stops the run.
  bool Mark(const ClassEntry& entry) {
    teach::GradebookEntry row;
    row.student = entry.student;
    const std::optional<std::size_t> student = entry.listed;
    std::string input;
    teach::TableCheck mark;
    // An entry already known to be unmarkable is not opened; its reason becomes the row's problem.
    if (!entry.notMarked.empty()) {
      mark.error = entry.notMarked;
    } else if (ReadFile(entry.path, true, entry.followLinks, input, mark.error)) {
      // No field texts are passed: a class file's system comes from its variant or from its own
      // rows.
      mark = CheckInput(input, {}, VariantFor(student), separator_, variants_, equations_, weights_);
    }
    // The variant actually used for marking; Place may replace it with the list's variant.
    row.variant = mark.variant;
    if (mark.table) row.name = mark.table->name;
    // Done before the marking is moved out of `mark`, since Place reads mark.table and
    // mark.variant.
    if (roster_) Place(student, mark, row);
    row.marking = std::move(mark.marking);
    row.problem = mark.error;
    // Any file that yields no marking makes the run's status 2 and is reported on the error stream
    // as well as in its row.
    if (!row.marking) {
      unreadable_ = true;
      err_ << "trivekta-table check: " << report::PrintableText(entry.path)
           << ": не проверено: " << report::PrintableText(row.problem) << '\n';
    } else {
      // One wrong file clears allCorrect_ for good, so status 1 needs only one.
      allCorrect_ = allCorrect_ && row.marking->AllCorrect();
      summary_.Add(*row.marking);
      // A page is written only for a marked file; a failure sets pageFailed_ inside WritePage and
      // marking goes on.
      if (!feedback_.empty()) WritePage(*row.marking, mark, PageName(row, entry.path), row);
    }
    return WriteRow(row);
  }

  // The list's side of a row: the student, and what the teacher should know.
  void Place(std::optional<std::size_t> student, const teach::TableCheck& mark, teach::GradebookEntry& row) {
    // Notes are gathered first and joined below, so a row may carry several reasons separated by
    // "; ".
    std::vector<std::string> notes;
    if (!student) {
      notes.emplace_back("нет в списке класса");
    } else {
      const teach::RosterStudent& listed = roster_->students[*student];
      row.rosterName = listed.name;
      row.identifier = listed.identifier;
      // The post-increment counts this file; a count already above 0 means the student has an
      // earlier file, so the second and later ones are noted.
      if (handedIn_[*student]++ > 0) notes.emplace_back("ещё одна работа этого ученика");
      if (!listed.variant.empty()) {
        // The list's variant is what VariantFor marked against, so the row shows it even when the
        // file names another.
        row.variant = listed.variant;
        // Codes that parse are compared as variants, so a file's "2026-4-n3" against a list's
        // "2026-4" is no mismatch when both parse to the same variant.
        if (mark.table && !mark.table->variant.empty() && !SameVariant(mark.table->variant, listed.variant))
          notes.push_back("в файле вариант " + mark.table->variant + ", проверено по варианту из списка " +
                          listed.variant);
      }
    }
    // Appended to whatever note the row already had.
    for (const std::string& note : notes) row.note += (row.note.empty() ? "" : "; ") + note;
  }

  // The student's marked table as a page of its own in the --feedback folder.
  void WritePage(const teach::Marking& marking, const teach::TableCheck& mark, const std::string& name,
                 teach::GradebookEntry& row) {
    // pageNames_.Next turns the student's name into a page name that has not been used before, so
    // two students of one name get separate pages.
    const std::string path = (feedback_.ends_with('/') ? feedback_ : feedback_ + "/") + pageNames_.Next(name);
    std::string page, error;
    report::AppendMarking(marking, *mark.table, report::MarkingFormat::kHtml, mark.separator, page);
    OutputFile file;
    // The page counts as written only once Commit succeeds; on any failure the row gets no link
    // and the error is reported.
    if (file.Open(path, error) && file.Write(page, error) && file.Commit(error)) {
      row.feedback = path;
      return;
    }
    err_ << "trivekta-table check: " << report::PrintableText(error) << '\n';
    // Status becomes 3, but later files are still marked and the gradebook is completed.
    pageFailed_ = true;
  }

  bool WriteRow(const teach::GradebookEntry& row) {
    std::string line;
    if (html_)
      report::AppendGradebookHtmlRow(row, line, roster_.has_value());
    else
      report::AppendGradebookCsvRow(row, line, roster_.has_value());
    return Write(line);
  }

  // Every piece is flushed at once, so rows appear as files are marked and a failed write is seen
  // at the row that failed; after the first failure Run stops.
  bool Write(const std::string& text) {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    out_.flush();
    if (out_) return true;
    err_ << "trivekta-table check: не удалось записать вывод\n";
    writeFailed_ = true;
    return false;
  }

  // True for "html", false for "csv": RunClass refuses every other format before a ClassRun is
  // made.
  bool html_;
  std::string variant_;
  std::optional<numtext::DecimalSeparator> separator_;
  std::optional<int> equations_;
  teach::MarkWeights weights_;
  bool followLinks_;
  std::optional<teach::Roster> roster_;
  std::string feedback_;    // the folder of the students' pages, "" for none
  std::string rosterPath_;  // the class list's file, "" for none
  std::ostream& out_;
  std::ostream& err_;
  teach::VariantSystems variants_;
  // Indexed like the roster's students; empty without a class list.
  std::vector<int> handedIn_;        // files matched to each student of the list
  // Without a class list it stays empty, since Visit marks at once.
  std::vector<ClassEntry> matched_;  // with a class list, the entries met, to be marked in its order
  FeedbackNames pageNames_;
  teach::ClassSummary summary_;
  // allCorrect_ starts true, so a class with no marked file, no unmarked file and no list gives
  // status 0.
  bool unreadable_ = false, allCorrect_ = true, writeFailed_ = false, pageFailed_ = false;
};

// The class list, or std::nullopt after saying why it cannot be used at all; each line that is
// wrong is said with its number.
std::optional<teach::Roster> ReadRosterFile(const std::string& path, std::ostream& err) {
  // The class list may be any readable kind of file, a pipe included, since regularOnly is false,
  // and links are followed.
  std::string input, error;
  std::optional<teach::Roster> roster;
  if (ReadFile(path, false, true, input, error)) {
    // The size cap applies after reading, as for tables.
    if (input.size() > kMaxInputBytes)
      error = "длиннее " + std::to_string(kMaxInputBytes) + " байт; это не список класса";
    else
      roster = teach::ReadRoster(input, error);
  }
  // A failed read or parse leaves roster empty, and the caller stops with status 2 before any
  // gradebook is written.
  if (!roster) {
    err << "trivekta-table check: " << report::PrintableText(path)
        << ": список класса не прочитан: " << report::PrintableText(error) << '\n';
    return roster;
  }
  // Wrong lines are reported one per message but do not stop the run; ReadRoster has already left
  // them out.
  for (const teach::RosterProblem& problem : roster->problems)
    err << "trivekta-table check: " << report::PrintableText(path) << ": " << report::PrintableText(problem.Text())
        << "; строка пропущена\n";
  return roster;
}

// The --feedback folder, made when it is not there yet (with the mode of the umask); false after
// saying why it cannot be used.
bool FeedbackFolder(const std::string& path, std::ostream& err) {
  // An existing path (EEXIST) is accepted only when stat shows a folder; since stat follows links,
  // a link to a folder is accepted too.
  if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) {
    struct stat status;
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return true;
    // Also reached when stat fails on an existing path; the message then says it is not a folder.
    err << "trivekta-table check: --feedback " << report::PrintableText(path) << ": это не папка\n";
    return false;
  }
  // Any other mkdir failure, such as a missing parent folder or no rights, is reported with its
  // translated reason.
  err << "trivekta-table check: --feedback " << report::PrintableText(path)
      << ": папка не создана: " << ErrnoInWords(errno) << '\n';
  return false;
}

// Checks run in this order: format, paths, class list, feedback folder, so a usage error is
// reported before anything is read or made.
int RunClass(const std::vector<std::string>& paths, const std::string& format, const std::string& variantOption,
             std::optional<numtext::DecimalSeparator> separator, std::optional<int> equations,
             const teach::MarkWeights& weights, bool followLinks, const std::string& rosterPath,
             const std::string& feedback, std::ostream& out, std::ostream& err) {
  // The default "csv" is filled in by the caller, so an empty format never reaches here.
  if (format != "csv" && format != "html")
    return UsageError(err, "ведомость класса пишется в csv или html, а не в " + format);
  if (paths.empty()) return UsageError(err, "для --class нужны файлы или папки класса");
  std::optional<teach::Roster> roster;
  // The assignment inside the condition keeps the roster for the run; a list that cannot be used
  // means status 2 with no gradebook at all.
  if (!rosterPath.empty() && !(roster = ReadRosterFile(rosterPath, err))) return kExitUnreadable;
  // A --feedback folder that cannot be used stops the run before any output, with status 3.
  if (!feedback.empty() && !FeedbackFolder(feedback, err)) return kExitWriteFailed;
  ClassRun run(format, variantOption, separator, equations, weights, followLinks, std::move(roster), feedback, out,
               err);
  run.SetRosterPath(rosterPath);
  // Run's result is not needed here: a write failure is already in writeFailed_, which Status
  // reads.
  run.Run(paths);
  return run.Status();
}

}  // namespace

// Parses the check subcommand's options, then either runs a class or marks one table; a usage
// error always returns status 2 before any input is read.
int RunCheckCommand(std::span<const std::string_view> args, std::optional<numtext::DecimalSeparator> localeSeparator,
                    std::istream& in, std::ostream& out, std::ostream& err) {
  // The options that take a value; a name missing from this list or from kFlags is left to
  // ParseSubcommandArgs to refuse.
  static constexpr std::string_view kNames[] = {"feedback",       "format",         "roster",         "separator",
                                                "size",           "variant",        "cell-points",    "answer-points",
                                                "rounding-share", "from-key-share", "control-penalty"};
  static constexpr std::string_view kFlags[] = {"class", "follow-links"};
  SubcommandArgs parsed;
  if (const std::string error = ParseSubcommandArgs(args, kNames, parsed, kFlags, true); !error.empty())
    return UsageError(err, error);
  // Help is printed to the output stream and counts as success, even with other options given.
  if (parsed.help) {
    out << CheckHelpText();
    return kExitAllSolved;
  }
  // The regional setting is the default; --separator overrides it, and std::nullopt lets
  // CheckTable detect the separator from the table.
  std::optional<numtext::DecimalSeparator> separator = localeSeparator;
  if (const auto it = parsed.values.find("separator"); it != parsed.values.end()) {
    const auto s = numtext::DecimalSeparator::FromText(it->second);
    if (!s) return UsageError(err, SeparatorOptionError(it->second));
    separator = s;
  }
  std::optional<int> equations;
  if (const auto it = parsed.values.find("size"); it != parsed.values.end()) {
    const std::string& text = it->second;
    // Only one digit is accepted, so "03" or " 3" is refused; the bounds come from solver, and the
    // message assumes they are 2 and 9.
    if (text.size() != 1 || text[0] < '0' + solver::kMinEquations || text[0] > '0' + solver::kMaxEquations)
      return UsageError(err, "--size — число уравнений от 2 до 9, а не «" + text + "»");
    equations = text[0] - '0';
  }
  teach::MarkWeights weights;
  // Weights are checked for both modes, single table and class.
  if (const std::string error = ReadWeights(parsed.values, weights); !error.empty()) return UsageError(err, error);
  const auto variantOption = parsed.values.find("variant");
  const std::string variant = variantOption == parsed.values.end() ? std::string() : variantOption->second;
  const auto formatOption = parsed.values.find("format");
  // Gives "" for an option not given, so callers below can treat "not given" and "given empty"
  // alike once the empty case is refused.
  const auto value = [&parsed](std::string_view name) {
    const auto it = parsed.values.find(name);
    return it == parsed.values.end() ? std::string() : it->second;
  };
  // A --roster or --feedback given with an empty value is refused here, since "" elsewhere means
  // the option is off.
  for (const std::string_view name : {"roster", "feedback"})
    if (parsed.values.contains(name) && value(name).empty())
      return UsageError(err, "--" + std::string(name) + ": нужно имя " + (name == "roster" ? "файла" : "папки"));
  // The class branch takes every positional argument as a path; field texts have no meaning there.
  if (parsed.flags.contains("class"))
    return RunClass(parsed.positional, formatOption == parsed.values.end() ? "csv" : formatOption->second, variant,
                    separator, equations, weights, parsed.flags.contains("follow-links"), value("roster"),
                    value("feedback"), out, err);
  // Options that only mean something with --class are refused rather than ignored.
  for (const std::string_view name : {"follow-links", "roster", "feedback"})
    if (parsed.flags.contains(name) || parsed.values.contains(name))
      return UsageError(err, "--" + std::string(name) + " — для папок класса (--class)");

  // Text is the default report for a single table.
  report::MarkingFormat format = report::MarkingFormat::kText;
  if (formatOption != parsed.values.end()) {
    const auto f = MarkingFormatNamed(formatOption->second);
    if (!f) return UsageError(err, "неизвестный формат «" + formatOption->second + "» (text, markdown, html или json)");
    format = *f;
  }

  // [FILE] [F1 … Fk], k = n(n+1) for a system of n equations: the count tells whether a file
  // comes first (6, 12, 20, … are never one more than another).
  std::vector<std::string>& positional = parsed.positional;
  // For example: 1 argument is a file; 12 are fields read with standard input; 13 are a file and
  // 12 fields, since 13 is no field count but 12 is; 7 are a file and 6 fields.
  const std::size_t given = positional.size();
  std::string path;
  // Any other count that is not a field count, with or without a file, is left whole and refused
  // just below.
  if (given == 1 ||
      (given > 1 && !solver::EquationsForFieldCount(given) && solver::EquationsForFieldCount(given - 1))) {
    path = positional.front();
    positional.erase(positional.begin());
  }
  if (!positional.empty()) {
    // Zero remaining fields skip every check, so the system then comes from --variant or from the
    // table itself.
    const std::optional<int> n = solver::EquationsForFieldCount(positional.size());
    if (!n)
      return UsageError(err,
                        "укажите файл таблицы (или ничего: стандартный ввод), затем ни одного или все тексты "
                        "полей системы (" +
                            FieldCountsInRussian() + " для 2–9 уравнений); аргументов: " + std::to_string(given));
    // Field texts and --variant both name the system, so only one may be given.
    if (!variant.empty())
      return UsageError(err, "укажите либо --variant, либо тексты полей системы, но не то и другое");
    // When both are given, --size must agree with the size the field count implies, such as --size
    // 3 with 12 fields.
    if (equations && *equations != *n)
      return UsageError(err, "--size " + std::to_string(*equations) + ", но текстов полей " +
                                 std::to_string(positional.size()) + " — это система из " + std::to_string(*n) +
                                 " уравнений");
  }
  // The span views the positional vector after the file name was erased, so it holds only the
  // field texts.
  const std::span<const std::string> fields(positional);

  std::string input;
  // "-" and no file both mean standard input; the name is only for messages.
  const std::string name = path.empty() || path == "-" ? "стандартный ввод" : path;
  // Only ReadAll's failure leaves this default; ReadFile writes its own reason over it.
  std::string readError = "не читается";
  // A file named alone may be a pipe or device (regularOnly false), and a link is followed.
  const bool readable =
      path.empty() || path == "-" ? ReadAll(in, input) : ReadFile(path, false, true, input, readError);
  if (!readable) {
    err << "trivekta-table check: " << report::PrintableText(name) << ": не проверено: " << readError << '\n';
    return kExitUnreadable;
  }
  // A fresh VariantSystems for this single check.
  teach::VariantSystems variants;
  const teach::TableCheck mark = CheckInput(input, fields, variant, separator, variants, equations, weights);
  // A table too long, unreadable, of another system or of an unknown variant gives no marking and
  // status 2, with its reason on the error stream.
  if (!mark.marking) {
    err << "trivekta-table check: " << report::PrintableText(name)
        << ": не проверено: " << report::PrintableText(mark.error) << '\n';
    return kExitUnreadable;
  }
  std::string marked;
  // The report is built whole in memory and then written with a single call, so a write failure is
  // status 3 whatever the marking said.
  report::AppendMarking(*mark.marking, *mark.table, format, mark.separator, marked);
  if (const int written = WriteOut(marked, out, err); written != kExitAllSolved) return written;
  // Status 0 only when every cell and answer line is correct, else 1.
  return mark.marking->AllCorrect() ? kExitAllSolved : kExitNotAllSolved;
}

// The help text for check, returned as a view of a string literal, so it stays valid for the whole
// program.
std::string_view CheckHelpText() {
  return R"(Usage: trivekta-table check [--format text|markdown|html|json] [--separator C]
                           [--size N] [--variant CODE] [WEIGHTS]
                           [FILE] [F1 ... Fk]
       trivekta-table check --class [--format csv|html] [--separator C]
                           [--size N] [--variant CODE] [WEIGHTS]
                           [--follow-links] [--roster FILE] [--feedback DIR]
                           FILE|FOLDER...

Marks a student's calculation table against the program's own, on the
student's own numbers; with --class, the tables of a whole class into one
gradebook.

Input
  FILE            The table as students make it: the layout of --format csv
                  (rows of cells separated by ";", quoted where needed), a
                  spreadsheet's CSV ("," or ";") or paste (tabs), or the
                  text output (--format text: columns lined up with blanks,
                  each cell under its heading); whichever fits most lines.
                  UTF-8 with or without a byte-order mark, or Windows-1251
                  (a Russian Excel's CSV), which is converted with a note.
                  An .xlsx or .ods file is read too: its first sheet,
                  cells as text (an .xlsx number with the decimal
                  separator given, else ".").
                  For three equations 13 rows with the heading row or 12
                  without; 8 cells a row with the heading column or 7
                  without. A table of n equations (2 to 9) has
                  1 + n(n+1)/2 + 2n rows with its heading row (8, 13, 19,
                  26, 34, 43, 53, 64) and n + 5 cells a row with its
                  heading column. A heading row whose texts all name
                  columns ("x1" ... "xn", "свободные", "E", "S", "невязки")
                  places the columns by name, so columns may be left out
                  (a table without E and S); other headings go in order.
                  Empty cells and rows after the table, and empty lines
                  between blocks, are dropped. Blank cells are cells not
                  filled in; a cell that is not a number gets its own
                  verdict. "-3,2" may also be written "−3,2" or "- 3,2".
                  A file written with the other decimal separator
                  throughout ("." where "," is used, or the reverse) is
                  read with it, with a note in the report.
                  The answer lines "x1= ...", "x2= ...", "x3= ..." (to "xn=")
                  after the table are marked too, also written "X1=",
                  "x1 = 0,2", with the number in the next cell, or after
                  "ОТВЕТ:". Lines anywhere in the file:
                    Вариант 2026-4   (also "вариант", "Вариант № 2026-4",
                                      "Вариант: 2026-4") the variant code
                    Ученик: Иванова Анна   (or "Ученица:", "Имя:", "ФИО:",
                                      "Фамилия:", or two to four
                                      capitalised words of letters alone,
                                      as "Иванова Анна") the student's name,
                                      shown in the gradebook
                  "-" or no FILE: standard input.
  F1 ... Fk       The system, as field texts: 12 for three equations, n(n+1)
                  for n (6, 12, 20, 30, 42, 56, 72 or 90). The table's given
                  rows (1 to 3 of three equations) are then marked as a
                  copy of them: a miscopied number is a slip in its cell,
                  carried forward like any other; a table in which more
                  than half of the written given numbers differ is for
                  another system and is refused, naming the cells that
                  differ. Without them the system is read from the
                  table's given rows, which are then not marked.
  --size N        The table's number of equations, 2 to 9. Without it: the
                  number of the fields given, else the last "xn" of the
                  heading row, else the row of the block label "B", else the
                  number of rows.
  --separator C   The decimal separator (default: the regional settings';
                  without any, the one the table's numbers use, else ".").
  --variant CODE  The variant code printed on the worksheet's task (such as
                  2026-4 or 2026-4-d1-r1): the system is that task's, and the
                  table's given rows are marked as a copy of it (as with
                  F1 ... Fk). Without it, a line "Вариант CODE" in the file
                  gives the code.

Weights of the score (WEIGHTS; a decimal with "," or "."):
  --cell-points P       points for the cells (default 70)
  --answer-points P     points for the answer lines (default 30)
  --rounding-share F    share of a cell's points for a rounding slip, 0 to 1
                        (default 0,5)
  --from-key-share F    share for a number that is the key's but not from the
                        student's numbers, 0 to 1 (default 1)
  --control-penalty P   points off for each row whose E - S disagrees beyond
                        rounding (default 5)
  Points are 0 to 1000.

The rule for a correct cell
  A written number is right when it is the cell's formula worked exactly on
  the numbers it depends on, as the student wrote them, rounded to the
  precision the student wrote (at least four decimals; any more are fine),
  or when it is the program's own text. At an exact tie either neighbour is
  right. Cell (6,4) may keep four decimals or five significant digits.
  Column 7 (and the answer) is right by either route: from the student's
  own rounded column-7 numbers, or from unrounded values. Block B's E is
  right by either route too: 1 + xj, or the back substitution through the
  control column (x̄2 = E of the divided row - a23·x̄3, and so on) on the
  student's own E numbers, checked as x̄ = x + 1. In a table of n
  equations the same holds for S of block A's divided row and the column
  "невязки" (n + 4).

Verdicts, for every cell that a complete solve writes and for each answer
line (the first that fits):
  correct     right, and every number it depends on is correct
  carried     right on the student's numbers, but one it depends on is not
  from_key    the program's text, but not what the student's numbers give
  rounding    one unit off in the last written digit
  wrong       none of these
  unreadable  not a number
  missing     blank

Control sums: in rows 4 to 9 (every row after the given ones that has E and
S, for n equations), E - S of the student's numbers is flagged when, less
what earlier rows carry into it, it exceeds the sum of the half-units of the
rounded cells that it depends on. A row whose E or S is blank, or whose
bound divides by a pivot of 0, is reported as not checked. A row of block B
whose E the student worked by the control route (not as 1 + x) is checked
too: x̄ - (x + 1), less what the rows it came from carry into it, must be
within the half-units of its E and free term.

A class at once (--class)
  Each FILE, and each file of each FOLDER (not its sub-folders or hidden
  files), in the order of their names, is one student's table, named by its
  path within the FOLDER (with the FOLDER's own name in front when several
  are given) and mapped to its system by --variant, else by its own
  "Вариант CODE" line, else by its own rows 1 to 3. One gradebook comes out,
  a row per student: the score, whether the answer is right, the count of each
  verdict, the first error, and why a file could not be marked. Every entry
  of a FOLDER gets a row or a message: a named pipe, device, unreadable file
  or symbolic link gets a row saying why it was not marked (nothing waits on
  a pipe); a sub-folder or hidden file a message. A FOLDER that cannot be
  read is an error (exit status 2). The rows are written as each file is
  marked, so memory holds one file and its marking at a time, whatever the
  size of the class. Cells that a spreadsheet would run as a formula (from
  "=", "+", "-" or "@") begin with "'"; control characters and bytes that are
  not UTF-8 are written as \xNN.
  --follow-links  Mark the files that a FOLDER's symbolic links lead to
                  (without it they are not followed; a FILE named on the
                  command line is always read).
  --roster FILE   The class list: a CSV file (UTF-8 with or without a
                  byte-order mark, or Windows-1251; cells separated by ";",
                  a tab or ","; a heading line allowed) with a line per
                  student: name, identifier (such as the e-mail address
                  the learning platform knows), variant code (may be
                  blank). Each file is matched to its student, the first
                  rule that names exactly one: its name without the
                  extension is the identifier or the identifier's part
                  before "@" (anna.ivanova.csv is anna.ivanova@school.ru),
                  or the student's name (Иванова_Анна.csv); else the
                  file's name line is. Case, "ё"/"е", "_"/blank do not
                  matter. A file is marked against its student's variant
                  from the list (a different "Вариант" line in the file is
                  noted in the row); a file that matches nobody is marked
                  all the same and noted "нет в списке класса". The rows
                  follow the list's order: each student's files (a
                  student who handed nothing gets a row "не сдано" with
                  no score), then the files that match nobody. A wrong
                  line of the list is reported with its number and left
                  out; a list that cannot be read or holds no student is
                  an error (exit status 2, no gradebook). The list
                  itself, kept in a FOLDER, is not marked (a message
                  says so).
  --feedback DIR  Write each marked file's table as a page of its own
                  (as --format html marks one file) into DIR, made if it
                  is not there, named after the student ("Иванова
                  Анна.html": the list's name, else the file's name line,
                  else the file's name); characters that a file name
                  cannot hold become "_", leading dots go, a name met
                  again is numbered: "Иванова Анна (2).html". The HTML
                  gradebook links each student to the page (as DIR/NAME,
                  so keep the gradebook where DIR is named from). A page
                  that cannot be written is an error (exit status 3).
  --format csv    файл;имя;вариант;баллы;ответ верен;верно;верно по своим
                  числам;верно, но не из ваших чисел;ошибка округления;
                  неверно;не число;не заполнено;первая ошибка;не
                  проверено, потому что (the default), after a UTF-8
                  byte-order mark so that Excel reads it; "имя" from the
                  file's name line. With --roster, "ученик;идентификатор;"
                  in front and ";примечание" last: ready for Moodle's
                  grade import from CSV (separator ";", map from
                  "идентификатор" to the e-mail address or another user
                  field, "баллы" to the grade item).
  --format html   the same as a page for A4 (the counts headed by the
                  verdicts' marks; with --roster the identifier and name
                  line left to the CSV), then where the class went wrong:
                  the table drawn once, each cell shaded by the share of
                  the students whose table is wrong there (rounding,
                  wrong, unreadable; a blank cell is undone, not wrong),
                  with the share written in it, then the kinds of slip
                  and the cells most often wrong; then, apart and not
                  shaded, the cells whose number is right but not from
                  the student's own numbers (from_key: copied from the
                  key or a neighbour?), by how many students
  Score: as below ("Баллы"); "ответ верен" is "да" when every answer line
  earns its points. A file that cannot be marked gets no score (the cell is
  blank, not 0), only the reason.

Баллы (из 100 при весах по умолчанию; каждый отчёт пишет их строкой)
  Клетки: 70 (--cell-points) делятся поровну между проверенными
  клетками. Клетка «верно» или «верно по своим числам» получает свою долю
  целиком, «ошибка округления» — половину (--rounding-share), «верно, но
  не из ваших чисел» — целиком (--from-key-share; число верное, а ошибка
  перед ним уже стоила своей клетки), остальное — ничего.
  Ответ: 30 (--answer-points) делятся поровну между строками ответа.
  Строка «верно» получает свою долю; строка «верно по своим числам»
  (после ошибки) — только если отличается от точного решения системы
  меньше чем на 0,0001: ошибка, пронесённая до конца, не даёт баллов за
  ответ.
  Контрольные суммы: за каждую строку, где E − S расходится сверх того,
  что объясняет округление, и расхождение оставлено, снимается 5 баллов
  (--control-penalty); отчёт называет строку, где расхождение появилось
  впервые.
  Неверно переписанный коэффициент системы — ошибка в его клетке;
  «другая система» — только когда неверно больше половины заданных чисел.
  Итог округляется до целого и не бывает меньше 0.

Output (--format)
  text      summary, the answer's verdicts, first error explained as its
            cell's hint on the student's numbers (formula, numbers, result)
            beside the key, blank cells, flagged rows (the first named), the
            score ("Баллы: ..."), the table with a mark after each cell (the
            default)
  markdown  the same report in Markdown, the table with its marks
  html      a page with the cells coloured by verdict
  json      {"verdicts": [...], "rows": [...], "answers": [...],
             "first_error": {...} or null, "counts": {...},
             "score": {"total": ..., "cells": ..., "answer": ...,
             "control_penalty": ..., "first_flagged_row": r or null}};
            each answer also has "exact" and "near_exact"; a table of
            other than three equations begins with "size": n

Exit status
  0  every cell and every answer line correct (with --class: in every file)
  1  some cell or answer line not correct (or blank); with --roster, also
     a student of the list who handed nothing
  2  input that could not be marked, said as "не проверено: ..." (the
     message gives the file's line and character where it can), a
     table for another system, an unknown variant, a system that the program
     cannot solve, or a wrong command line (with --class: some file could not
     be marked, the gradebook still listing every file; or the --roster list
     cannot be read or holds no student, and no gradebook comes out)
  3  the report, or a --feedback page, could not be written

Examples
  trivekta-table check --separator , student.csv
  trivekta-table check --variant 2026-4 student.csv
  trivekta-table check --size 4 student-4x4.csv
  trivekta-table check --class --format html class-7b/ > gradebook.html
  trivekta-table check --class --roster roster.csv --feedback out/ \
                       --format html class-7b/ > gradebook.html
)";
}

}  // namespace cli
