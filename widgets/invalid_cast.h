// EInvalidCast: the error of a checked conversion whose object is not of the required class, such
// as a link label whose owner is not a window (LinkLabel.h).
#pragma once

#include "base/exception.h"

namespace widgets {

class EInvalidCast : public base::Exception {
 public:
  EInvalidCast() : base::Exception("Invalid class typecast") {}
  const char* ClassName() const noexcept override { return "EInvalidCast"; }
};

}  // namespace widgets
