#pragma once
// The exception classes every layer of the program shares.
//
// Failures travel as exceptions carrying the text that the user is shown; no
// layer catches them except the application object, which displays them. The
// class name is part of what tools report (`taxcalc --batch` prints it), so
// every class answers it without RTTI name mangling.

#include <exception>
#include <string>

namespace messages {

class Exception : public std::exception {
public:
    // Remembers the code address that raised it, for the report of a failed
    // start ("Exception EReadError in module Tax_Project at 0001A2B3.").
    explicit Exception(std::string message);

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    static constexpr const char* kName = "Exception";
    virtual const char* ClassName() const noexcept { return kName; }
    const void* RaiseAddress() const noexcept { return raise_address_; }

private:
    std::string message_;
    const void* raise_address_;
};

// NOLINTBEGIN(bugprone-macro-parentheses): Name and Base are class names.
#define TAX_EXCEPTION_CLASS(Name, Base)                                   \
    class Name : public Base {                                            \
    public:                                                               \
        using Base::Base;                                                 \
        static constexpr const char* kName = #Name;                       \
        const char* ClassName() const noexcept override { return kName; } \
    }

// A silent failure: it unwinds the event that raised it and is never shown.
TAX_EXCEPTION_CLASS(EAbort, Exception);
// A text that is not a number of the expected kind.
TAX_EXCEPTION_CLASS(EConvertError, Exception);
// A value outside the range an operation can serve.
TAX_EXCEPTION_CLASS(ERangeError, Exception);
// A salary beyond the double range, under the classes of the processor's
// floating-point faults it stands for. (The faults themselves never arrive:
// the program runs with every floating-point trap masked.)
TAX_EXCEPTION_CLASS(EExternal, Exception);
TAX_EXCEPTION_CLASS(EMathError, EExternal);
TAX_EXCEPTION_CLASS(EOverflow, EMathError);

#undef TAX_EXCEPTION_CLASS
// NOLINTEND(bugprone-macro-parentheses)

}  // namespace messages
