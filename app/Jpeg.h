// Decoding of the brace picture, a JPEG, with libjpeg.
#pragma once

#include <QByteArray>
#include <QImage>

#include "base/exception.h"

// A JPEG that libjpeg refuses; the message is libjpeg's own ("Not a JPEG file: starts with 0x42
// 0x4d", …).
class EJPEG : public base::Exception {
 public:
  using base::Exception::Exception;
  const char* ClassName() const noexcept override { return "EJPEG"; }
};

// The picture in `data` as 24-bit RGB, one image pixel for each JPEG pixel. Grey JPEGs come out
// grey. Warnings such as a truncated file are no error (the missing rows come out grey); a
// refused file raises EJPEG.
QImage DecodeJpeg(const QByteArray& data);
