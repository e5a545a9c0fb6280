// A class list (roster): who is in the class, how a learning platform knows each student, and
// which variant each was given; so that each file handed in is marked against its student's
// variant, and a student who handed nothing still has a row.
//
// The list is a CSV file as a spreadsheet or a learning platform saves it: UTF-8 with or without
// a byte-order mark, or Windows-1251 (student_table.h, DecodedText); cells separated by ";", a
// tab or "," (the first that the first line holds outside quotes), quoted as RFC 4180 quotes
// them. Each line: the student's name, an identifier (such as the e-mail address the platform
// knows the student by) and the variant code; a blank or missing variant leaves the file's own
// "Вариант" line to tell. Further cells are ignored. A first line whose variant cell is neither
// blank nor a code, and which holds no digit, is a heading ("ФИО;e-mail;вариант"). Blank lines
// are skipped. A line without a name or an identifier, with a variant that is not a code, or
// with an identifier that an earlier line has, is a problem reported with its line number; the
// rest of the list is used.
//
// A file is matched to its student, first of these that names exactly one student:
//   - its name without the extension ("stem") equals the identifier, or the identifier's part
//     before "@" ("ivanova.anna.csv" is ivanova.anna@school.ru);
//   - the stem equals the student's name;
//   - the name line inside the file ("Ученик: Иванова Анна") equals the student's name.
// Equal here means after folding case (Latin and Cyrillic), "ё" as "е", "_" as a blank and runs
// of blanks as one: "ivanova_anna" = "Ivanova Anna", "Семёнов" = "семенов".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace teach {

struct RosterStudent {
  std::string name;
  std::string identifier;
  std::string variant;  // "" when the list gives none
  int line = 0;         // of the list's file, from 1
};

struct RosterProblem {
  int line = 0;
  std::string message;  // Russian, without the line number

  // "строка 4: нет идентификатора"
  std::string Text() const;
};

class Roster {
 public:
  std::vector<RosterStudent> students;
  std::vector<RosterProblem> problems;

  // The student whose identifier or name the file's name (without its folder) gives, as above;
  // std::nullopt for none, or when it names several.
  std::optional<std::size_t> MatchFileName(std::string_view fileName) const;
  // The student of a name line; std::nullopt for none, or when several have that name.
  std::optional<std::size_t> MatchName(std::string_view name) const;
};

// The list, or std::nullopt with `error` set (Russian, one line) when it holds no student at all.
std::optional<Roster> ReadRoster(std::string_view bytes, std::string& error);

// The key that matching compares: case folded, "ё" as "е", "_" and runs of blanks as one blank,
// trimmed.   " Семёнов__Пётр " -> "семенов петр"     "Ivanova.Anna" -> "ivanova.anna"
std::string MatchKey(std::string_view text);

}  // namespace teach
