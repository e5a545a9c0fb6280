// `check --class --feedback DIR`: each student's marked table as a page of its own in DIR, named
// after the student. The names come from the class list or the students' files, so they are made
// safe to be file names anywhere the folder may be copied (a school's Windows share too).
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace cli {

// `name` as a file name: "/", "\", control characters, the characters Windows refuses
// (< > : " | ? *) and bytes that are not UTF-8 as "_"; no leading dots or blanks (no hidden file,
// no "." or ".."), no trailing dots or blanks (Windows drops them); at most 100 bytes, cut
// between characters; "ученик" when nothing is left.
//   "Иванова Анна" -> "Иванова Анна"     "../../etc/passwd" -> "_.._etc_passwd"     ".." -> "ученик"
std::string SafeFileName(std::string_view name);

// The names of one folder's pages: each "NAME.html", and a name met again (in any case)
// "NAME (2).html", "NAME (3).html" and so on.
class FeedbackNames {
 public:
  std::string Next(std::string_view name);

 private:
  std::set<std::string, std::less<>> taken_;  // folded to lower case
};

}  // namespace cli
