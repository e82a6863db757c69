#pragma once
// Failures of building a window from its description.

#include "messages/exceptions.h"

namespace forms {

// The window description cannot be read or does not match the classes.
class EReadError : public messages::Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EReadError"; }
};

// A picture whose framing or class is not known.
class EInvalidGraphic : public messages::Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EInvalidGraphic"; }
};

// The JPEG reader could not decode a JPEG picture.
class EJPEG : public EInvalidGraphic {
public:
    using EInvalidGraphic::EInvalidGraphic;
    const char* ClassName() const noexcept override { return "EJPEG"; }
};

}  // namespace forms
