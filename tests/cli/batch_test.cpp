// The batch run in-process: line splitting, and that solving in parallel changes nothing in the
// output or its order.
#include <malloc.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/batch.h"
#include "cli/line_reader.h"

namespace {

std::vector<std::string> ReadAll(const std::string& input, std::size_t maxBytes,
                                 std::vector<bool>* overlong = nullptr) {
  std::istringstream in(input);
  cli::LineReader reader(in, nullptr, maxBytes);
  std::vector<std::string> lines;
  std::string line;
  bool tooLong = false;
  while (reader.Next(line, tooLong)) {
    lines.push_back(line);
    if (overlong != nullptr) overlong->push_back(tooLong);
  }
  return lines;
}

TEST(LineReader, LineEnds) {
  const struct {
    std::string input;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\r\n", {"a\r"}},  // only the "\r" of a CRLF goes
      {"\xEF\xBB\xBF"
       "a\n\xEF\xBB\xBF"
       "b\n",
       {"a",
        "\xEF\xBB\xBF"
        "b"}},  // a mark only at the start
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAll(c.input, 100, nullptr), c.lines) << c.input;
}

TEST(LineReader, LinesAcrossBuffersAndBeyondTheLimit) {
  // 200000 bytes cross the reader's 64 KiB buffer; the limit here is 150000.
  const std::string longLine(200'000, 'x'), fitting(150'000, 'y');
  std::vector<bool> overlong;
  const std::vector<std::string> lines =
      ReadAll(longLine + "\r\n" + fitting + "\r\n" + fitting + "y\nz", 150'000, &overlong);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(overlong, (std::vector<bool>{true, false, true, false}));
  EXPECT_TRUE(lines[0].empty());
  EXPECT_TRUE(lines[1] == fitting) << lines[1].size();  // the "\r" does not count
  EXPECT_TRUE(lines[2].empty());
  EXPECT_EQ(lines[3], "z");
}

TEST(SplitFields, ExactlyTwelveVerbatim) {
  std::size_t count = 0;
  const auto fields = cli::SplitFields(" 1,5 ;;-2;4;5;6;7;8;9;10;11;\"12\"", count);
  ASSERT_TRUE(fields.has_value());
  EXPECT_EQ(count, 12u);
  EXPECT_EQ((*fields)[0], " 1,5 ");
  EXPECT_EQ((*fields)[1], "");
  EXPECT_EQ((*fields)[11], "\"12\"");  // no quoting: the quotes are part of the text
  for (const char* line : {"", "1;2;3;4;5;6;7;8;9;10;11", "1;2;3;4;5;6;7;8;9;10;11;12;"}) {
    EXPECT_FALSE(cli::SplitFields(line, count).has_value()) << line;
  }
  EXPECT_EQ(count, 13u);
}

// Several thousand lines of every kind, so that chunks are solved on several threads.
std::string MixedBatch() {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> kind(0, 9), value(-30, 30);
  std::string batch;
  for (int line = 0; line < 5000; ++line) {
    const int k = kind(random);
    if (k == 0) {
      batch += "1;2;3\n";  // malformed
      continue;
    }
    if (k == 1) {
      batch += "\n";
      continue;
    }
    for (int f = 0; f < 12; ++f) {
      if (f > 0) batch += ';';
      // Zeros come up now and then: some systems are refused, a few stop at a pivot.
      batch += std::to_string(value(random));
      if (k == 2 && f == 5) batch += ".5";  // not a number with a decimal comma
    }
    batch += '\n';
  }
  return batch;
}

TEST(RunBatch, ParallelChunksGiveTheSameOutputInTheSameOrder) {
  const std::string batch = MixedBatch();
  for (report::Format format : {report::Format::kJson, report::Format::kText}) {
    std::string outputs[2], messages[2];
    int status[2];
    const unsigned threads[2] = {1, 4};
    for (int i = 0; i < 2; ++i) {
      std::istringstream in(batch);
      std::ostringstream out, err;
      status[i] = cli::RunBatch(in, {format, numtext::kComma, threads[i]}, out, err);
      outputs[i] = out.str();
      messages[i] = err.str();
    }
    EXPECT_EQ(status[0], 1);
    EXPECT_EQ(status[1], status[0]);
    EXPECT_EQ(outputs[1], outputs[0]);
    EXPECT_EQ(messages[1], messages[0]);
    // Every kind of line is there.
    EXPECT_NE(messages[0].find("Не все поля заполнены!!!"), std::string::npos);
    EXPECT_NE(messages[0].find("where 6, 12, 20, 30, 42, 56, 72 or 90 are needed"), std::string::npos);
    EXPECT_NE(messages[0].find("is not a valid floating point value."), std::string::npos);
  }
}

// Heap in use: small blocks plus those mapped on their own (glibc).
std::size_t HeapInUse() {
#if defined(__GLIBC__)
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#else
  return 0;  // no such count: the test below skips
#endif
}

// Input made as it is read, so that it takes no memory itself: for k = 0, 1, …, `lines` − 1, k blank
// lines and then one long line. The long line ends a chunk, so each lands in the next place of
// a chunk. Notes the most heap in use whenever the reader asks for more.
class LongLinesInput : public std::streambuf {
 public:
  LongLinesInput(int lines, std::size_t length) : lines_(lines), length_(length), piece_(64 * 1024) {}
  std::size_t PeakHeap() const { return peak_; }

 protected:
  int_type underflow() override {
    peak_ = std::max(peak_, HeapInUse());
    std::size_t n = 0;
    while (n < piece_.size() && line_ < lines_) {
      if (blanksLeft_ > 0) {
        piece_[n++] = '\n';
        --blanksLeft_;
      } else if (written_ < length_) {
        const std::size_t run = std::min(length_ - written_, piece_.size() - n);
        std::fill_n(piece_.begin() + static_cast<std::ptrdiff_t>(n), run, 'x');
        n += run;
        written_ += run;
      } else {
        piece_[n++] = '\n';
        written_ = 0;
        blanksLeft_ = ++line_;
      }
    }
    if (n == 0) return traits_type::eof();
    setg(piece_.data(), piece_.data(), piece_.data() + n);
    return traits_type::to_int_type(piece_[0]);
  }
  // Always more to come: the batch never waits, so the chunks are cut by size alone.
  std::streamsize showmanyc() override { return line_ < lines_ ? 1 : -1; }

 private:
  int lines_;
  std::size_t length_;
  std::vector<char> piece_;
  int line_ = 0;
  int blanksLeft_ = 0;
  std::size_t written_ = 0;
  std::size_t peak_ = 0;
};

// The chunk's strings are reused; they once kept whatever a long line had made them hold, so long
// lines in different places of later chunks stayed resident together (1024 places of 16 MiB).
TEST(RunBatch, LongLinesDoNotStayResidentFromChunkToChunk) {
  const std::size_t before = HeapInUse();
  auto probe = std::make_unique<char[]>(std::size_t{8} << 20);
  std::fill_n(probe.get(), std::size_t{8} << 20, 'p');
  const bool measurable = HeapInUse() >= before + (std::size_t{8} << 20);
  probe.reset();
  if (!measurable) GTEST_SKIP() << "this allocator does not report its heap (a sanitizer or WebAssembly build)";

  // 32 lines of 4 MiB: together 128 MiB, all of which stayed in use.
  constexpr std::size_t kLineBytes = std::size_t{4} << 20;
  LongLinesInput input(32, kLineBytes);
  std::istream in(&input);
  std::ostringstream out, err;
  const std::size_t start = HeapInUse();
  EXPECT_EQ(cli::RunBatch(in, {report::Format::kText, numtext::kComma, 1}, out, err), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("line 528: 1 fields separated by"), std::string::npos);  // 31·32/2 + 32
  const std::size_t grown = input.PeakHeap() - std::min(input.PeakHeap(), start);
  // What may stay between chunks (16 MiB) and one long line being read into a string that doubles
  // as it grows, with room to spare.
  EXPECT_LT(grown, std::size_t{48} << 20) << "grew by " << (grown >> 20) << " MiB";
}

}  // namespace
