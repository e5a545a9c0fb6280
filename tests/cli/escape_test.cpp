// What the tool does to text on its way out: JSON strings, the safe form for the terminal, and
// the width that aligns the text table.
#include <string>

#include <gtest/gtest.h>

#include "report/markup.h"
#include "report/report.h"
#include "report/utf8.h"

namespace {

// A marked table quotes what a student typed; in Markdown it must not become markup, a link or
// a terminal control.
TEST(MarkdownText, EscapesMarkupAutolinksAndControls) {
  const struct {
    std::string text;
    std::string markdown;
  } cases[] = {
      {"-1,8860", "-1,8860"},
      {"a|b*c_d`e", "a\\|b\\*c\\_d\\`e"},
      {"<b>[x](y)", "\\<b\\>\\[x\\](y)"},
      {"#1 !x @y", "\\#1 \\!x \\@y"},
      {"www.x.ru", "www\\.x.ru"},
      {"WWW.X.RU", "WWW\\.X.RU"},
      {"http://x.ru", "http\\://x.ru"},
      {"1:2", "1:2"},
      {"a\nb\tc", "a b c"},
      {std::string("\0\x1B[2J\x07", 6), "\xEF\xBF\xBD\xEF\xBF\xBD\\[2J\xEF\xBF\xBD"},
      {"\xFF\xC2\x9B", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // invalid UTF-8; U+009B, the C1 CSI
      // A student's unreadable cell with a left-to-right mark and a right-to-left override (found
      // by fuzzing); U+2010, the hyphen beside them, prints.
      {"0\xE2\x80\x8E"
       "1\xE2\x80\xAE\xE2\x81\xA9\xE2\x80\x90",
       "0\xEF\xBF\xBD"
       "1\xEF\xBF\xBD\xEF\xBF\xBD\xE2\x80\x90"},
      {"строка", "строка"},
  };
  for (const auto& c : cases) {
    std::string out;
    report::AppendMarkdownText(c.text, out);
    EXPECT_EQ(out, c.markdown) << c.text;
  }
}

// A cell's text in HTML: markup characters as entities, nothing that moves a terminal's cursor.
TEST(HtmlText, EscapesMarkupAndControls) {
  const struct {
    std::string text;
    std::string html;
  } cases[] = {
      {"a<b&\"c'", "a&lt;b&amp;&quot;c&#39;"},
      {"\r0,0001", " 0,0001"},  // a carriage return found by fuzzing
      {"a\tb\nc", "a\tb\nc"},
      {"\x1B[2J\xC2\x9B", "\xEF\xBF\xBD[2J\xEF\xBF\xBD"},  // ESC; the C1 CSI
      {"a\xE2\x80\xAE"
       "b",
       "a\xEF\xBF\xBD"
       "b"},  // a right-to-left override
  };
  for (const auto& c : cases) {
    std::string out;
    report::AppendHtmlText(c.text, out);
    EXPECT_EQ(out, c.html) << c.text;
  }
}

TEST(JsonString, EscapesWhatJsonRequiresAndReplacesInvalidUtf8) {
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"", "\"\""},
      {"1,0000", "\"1,0000\""},
      {"свободные", "\"свободные\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {std::string("\0", 1), "\"\\u0000\""},
      {"\n\r\t\x01\x1F\x7F", "\"\\n\\r\\t\\u0001\\u001f\\u007f\""},
      {"\xC2\x9B\xE2\x80\xAE", "\"\\u009b\\u202e\""},  // the C1 CSI; a right-to-left override
      {"\xFF", "\"\xEF\xBF\xBD\""},
      {"a\xD0", "\"a\xEF\xBF\xBD\""},                                // a sequence cut off at the end
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // overlong "/"
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},                  // four bytes, well-formed
      {"\xD0\xB6\x80", "\"\xD0\xB6\xEF\xBF\xBD\""},                  // a stray continuation byte
  };
  for (const auto& c : cases) {
    std::string out = "x";
    report::AppendJsonString(c.text, out);
    EXPECT_EQ(out, "x" + c.json) << c.text;
  }
}

TEST(PrintableText, ShowsControlCharactersAndInvalidBytesAsHex) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Не все поля заполнены!!!", "Не все поля заполнены!!!"},
      {std::string("'\0'", 3), "'\\x00'"},
      {"\t\x1B[2J\x7F", "\\x09\\x1B[2J\\x7F"},
      {"\xFF\xD0", "\\xFF\\xD0"},
      {"a\\b", "a\\b"},
      // C1 controls: U+009B is a terminal's CSI; U+0080 and U+009F are the ends of the range.
      {"\xC2\x9B"
       "2J",
       "\\xC2\\x9B2J"},
      {"\xC2\x80\xC2\x9F\xC2\xA0", "\\xC2\\x80\\xC2\\x9F\xC2\xA0"},  // U+00A0 prints
      // Bidirectional formatting: each one, and its printing neighbours kept.
      {"\u200D\u200E\u200F\u2010", "\u200D\\xE2\\x80\\x8E\\xE2\\x80\\x8F\u2010"},
      {"\u2029\u202A\u202E\u202F", "\u2029\\xE2\\x80\\xAA\\xE2\\x80\\xAE\u202F"},
      {"\u2065\u2066\u2069\u206A", "\u2065\\xE2\\x81\\xA6\\xE2\\x81\\xA9\u206A"},
  };
  for (const auto& c : cases) EXPECT_EQ(report::PrintableText(c.text), c.shown) << c.text;
}

TEST(DisplayWidth, CountsCharactersNotBytes) {
  const struct {
    std::string text;
    std::size_t width;
  } cases[] = {{"", 0}, {"-10,2800", 8}, {"свободные", 9}, {"ОТВЕТ:", 6}, {"1\u066B5", 3}, {"\xFF\xFE", 2}};
  for (const auto& c : cases) EXPECT_EQ(report::DisplayWidth(c.text), c.width) << c.text;
}

}  // namespace
