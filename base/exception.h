// The root of every error class of the program: a message, and the class's own name for reports
// (the error box, the command-line tool's JSON output). The number core, the windows and the
// command-line tool derive their errors from it and catch it, so it lives below all of them.
#pragma once

#include <exception>
#include <string>

namespace base {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }
  virtual const char* ClassName() const noexcept { return "Exception"; }

 private:
  std::string message_;
};

}  // namespace base
