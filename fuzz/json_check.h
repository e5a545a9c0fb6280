// A strict JSON reader, written apart from the tool's writer, for checking the tool's json lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jsoncheck {

struct Value {
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject } type = Type::kNull;
  std::string text;               // a string's decoded bytes, a number's text
  std::vector<Value> items;       // an array's items, or an object's values
  std::vector<std::string> keys;  // an object's keys, beside its values
};

// RFC 8259: one value, whitespace around it, nothing else. Strings hold no raw control
// character; escapes are the eight short ones and \uXXXX.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<Value> Document() {
    Value v;
    Space();
    if (!Read(v, 0)) return std::nullopt;
    Space();
    if (i_ != text_.size()) return std::nullopt;
    return v;
  }

 private:
  void Space() {
    while (i_ < text_.size() && (text_[i_] == ' ' || text_[i_] == '\t' || text_[i_] == '\n' || text_[i_] == '\r')) ++i_;
  }
  bool Take(char c) {
    if (i_ < text_.size() && text_[i_] == c) return ++i_, true;
    return false;
  }
  bool Word(std::string_view w) {
    if (text_.substr(i_).starts_with(w)) return i_ += w.size(), true;
    return false;
  }
  bool Read(Value& v, int depth) {
    if (depth > 64 || i_ >= text_.size()) return false;
    const char c = text_[i_];
    if (c == '{') return Object(v, depth);
    if (c == '[') return Array(v, depth);
    if (c == '"') return v.type = Value::Type::kString, String(v.text);
    if (Word("null")) return v.type = Value::Type::kNull, true;
    if (Word("true") || Word("false")) return v.type = Value::Type::kBool, true;
    {
      v.type = Value::Type::kNumber;
      const std::size_t start = i_;
      const bool read = Number();
      v.text = text_.substr(start, i_ - start);  // a number's own text
      return read;
    }
  }
  bool Object(Value& v, int depth) {
    v.type = Value::Type::kObject;
    ++i_;
    Space();
    if (Take('}')) return true;
    do {
      Space();
      v.keys.emplace_back();
      if (!(i_ < text_.size() && text_[i_] == '"' && String(v.keys.back()))) return false;
      Space();
      if (!Take(':')) return false;
      Space();
      v.items.emplace_back();
      if (!Read(v.items.back(), depth + 1)) return false;
      Space();
    } while (Take(','));
    return Take('}');
  }
  bool Array(Value& v, int depth) {
    v.type = Value::Type::kArray;
    ++i_;
    Space();
    if (Take(']')) return true;
    do {
      Space();
      v.items.emplace_back();
      if (!Read(v.items.back(), depth + 1)) return false;
      Space();
    } while (Take(','));
    return Take(']');
  }
  bool String(std::string& out) {
    ++i_;  // the opening quote
    while (i_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[i_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (i_ >= text_.size()) return false;
      const char e = text_[i_++];
      if (e == 'u') {
        if (i_ + 4 > text_.size()) return false;
        for (int k = 0; k < 4; ++k) {
          const char h = text_[i_++];
          if (!((h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F'))) return false;
        }
        out += '?';  // the code point itself does not matter here
      } else if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos) {
        out += e;
      } else {
        return false;
      }
    }
    return false;
  }
  bool Digits() {
    const std::size_t start = i_;
    while (i_ < text_.size() && text_[i_] >= '0' && text_[i_] <= '9') ++i_;
    return i_ > start;
  }
  bool Number() {
    Take('-');
    if (Take('0')) {
    } else if (!Digits()) {
      return false;
    }
    if (Take('.') && !Digits()) return false;
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    return true;
  }

  std::string_view text_;
  std::size_t i_ = 0;
};

inline bool IsStringArray(const Value& v, std::size_t size) {
  if (v.type != Value::Type::kArray || v.items.size() != size) return false;
  for (const Value& item : v.items)
    if (item.type != Value::Type::kString) return false;
  return true;
}

// One report line: {"cells": 13 rows of 8 strings, "answer": null or 3 strings, "refused": null
// or a string, "error": null or {"class": string, "message": string}, "table_shown": true or
// false, "box": null (exactly when solved) or a string}, keys in that order. A
// system of n equations other than three begins with "size": n (2, 4 … 9) and has 1 + n(n+1)/2
// + 2n rows of n + 5 strings and n answer lines.
inline bool IsReportObject(std::string_view line) {
  const std::optional<Value> v = Reader(line).Document();
  if (!v || v->type != Value::Type::kObject) return false;
  std::size_t first = 0;
  std::size_t n = 3;
  if (!v->keys.empty() && v->keys.front() == "size") {
    const Value& size = v->items.front();
    if (size.type != Value::Type::kNumber || size.text.size() != 1 || size.text < "2" || size.text > "9" ||
        size.text == "3")
      return false;
    n = static_cast<std::size_t>(size.text[0] - '0');
    first = 1;
  }
  if (std::vector<std::string>(v->keys.begin() + static_cast<std::ptrdiff_t>(first), v->keys.end()) !=
      std::vector<std::string>{"cells", "answer", "refused", "error", "table_shown", "box"})
    return false;
  const Value &cells = v->items[first], &answer = v->items[first + 1], &refused = v->items[first + 2],
              &error = v->items[first + 3], &shown = v->items[first + 4], &box = v->items[first + 5];
  if (shown.type != Value::Type::kBool) return false;
  if ((box.type == Value::Type::kNull) != (answer.type != Value::Type::kNull)) return false;
  if (box.type != Value::Type::kNull && box.type != Value::Type::kString) return false;
  if (cells.type != Value::Type::kArray || cells.items.size() != 1 + n * (n + 1) / 2 + 2 * n) return false;
  for (const Value& row : cells.items)
    if (!IsStringArray(row, n + 5)) return false;
  if (answer.type != Value::Type::kNull && !IsStringArray(answer, n)) return false;
  if (refused.type != Value::Type::kNull && refused.type != Value::Type::kString) return false;
  if (error.type == Value::Type::kNull) return true;
  return error.type == Value::Type::kObject && error.keys == std::vector<std::string>{"class", "message"} &&
         error.items[0].type == Value::Type::kString && error.items[1].type == Value::Type::kString;
}

}  // namespace jsoncheck
