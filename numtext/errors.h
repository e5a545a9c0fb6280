// The error classes that a solve can raise, with their messages.
//
//   base::Exception (base/exception.h)
//   ├── EConvertError            a text that is not a number
//   └── EExternal
//       └── EMathError
//           ├── EZeroDivide       "Floating point division by zero"
//           ├── EInvalidOp        "Invalid floating point operation"
//           ├── EOverflow         "Floating point overflow"
//           └── EUnderflow        "Floating point underflow" (exists, never raised)
//
// Messages are UTF-8. ClassName() gives the class's own name, for reports such as the
// command-line tool's JSON output.
#pragma once

#include <string>
#include <string_view>

#include "base/exception.h"

namespace numtext {

class EConvertError : public base::Exception {
 public:
  using base::Exception::Exception;
  const char* ClassName() const noexcept override { return "EConvertError"; }
};

class EExternal : public base::Exception {
 public:
  using base::Exception::Exception;
  const char* ClassName() const noexcept override { return "EExternal"; }
};

class EMathError : public EExternal {
 public:
  using EExternal::EExternal;
  const char* ClassName() const noexcept override { return "EMathError"; }
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
  const char* ClassName() const noexcept override { return "EZeroDivide"; }
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
  const char* ClassName() const noexcept override { return "EInvalidOp"; }
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
  const char* ClassName() const noexcept override { return "EOverflow"; }
};

class EUnderflow : public EMathError {
 public:
  EUnderflow() : EMathError("Floating point underflow") {}
  const char* ClassName() const noexcept override { return "EUnderflow"; }
};

// The invalid-number error of parse: "'<text>' is not a valid floating point value".
EConvertError InvalidNumber(std::string_view text);

// The text that the error box shows: the message, plus "." when the message is not empty and the
// code of its last byte is above that of "." (46).
//   "Floating point division by zero" -> "Floating point division by zero."
//   "Done."                           -> "Done."
//   "Не все поля заполнены!!!"        -> "Не все поля заполнены!!!"
std::string ErrorBoxText(std::string_view message);

}  // namespace numtext
