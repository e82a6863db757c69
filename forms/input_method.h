#pragma once
// Switching input methods while an edit has the focus.
//
// East Asian desktops let a field name the input method to use while it has
// the focus ("ImeName"). Linux input-method frameworks choose per user, not
// per field, so the platform here answers neutrally: no double-byte locale,
// no named input methods, and switching does nothing. Tests install a fake.

#include <QString>
#include <QStringList>

namespace forms {

class InputMethodPlatform {
public:
    virtual ~InputMethodPlatform() = default;
    // Whether the system locale uses a double-byte character set; only then
    // are input methods switched at all.
    virtual bool IsDoubleByteLocale() const = 0;
    // The display name of the keyboard layout active at start, if it is an
    // input method, else empty.
    virtual QString DefaultInputMethod() const = 0;
    // The display names of the installed input methods.
    virtual QStringList InstalledInputMethods() const = 0;
    virtual void ActivateInputMethod(const QString& name) = 0;
    virtual void ActivateDefaultLayout() = 0;
};

// Installs the platform the edits use (not owned); nullptr restores the
// neutral one, which is the default.
void SetInputMethodPlatform(InputMethodPlatform* platform);

// What an edit does when it gains or loses the focus, for its ImeName.
void SwitchInputMethodOnEnter(const QString& ime_name);
void SwitchInputMethodOnExit(const QString& ime_name);

}  // namespace forms
