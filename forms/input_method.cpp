#include "forms/input_method.h"

namespace forms {
namespace {

class NeutralPlatform : public InputMethodPlatform {
public:
    bool IsDoubleByteLocale() const override { return false; }
    QString DefaultInputMethod() const override { return {}; }
    QStringList InstalledInputMethods() const override { return {}; }
    void ActivateInputMethod(const QString&) override {}
    void ActivateDefaultLayout() override {}
};

NeutralPlatform g_neutral;
InputMethodPlatform* g_platform = &g_neutral;

bool IsDefault(const InputMethodPlatform& p, const QString& name) {
    return name.compare(p.DefaultInputMethod(), Qt::CaseInsensitive) == 0;
}

}  // namespace

void SetInputMethodPlatform(InputMethodPlatform* platform) {
    g_platform = platform != nullptr ? platform : &g_neutral;
}

void SwitchInputMethodOnEnter(const QString& ime_name) {
    InputMethodPlatform& p = *g_platform;
    if (!p.IsDoubleByteLocale() || IsDefault(p, ime_name)) return;
    const QStringList installed = p.InstalledInputMethods();
    if (installed.isEmpty()) return;
    for (const QString& name : installed) {
        if (name.compare(ime_name, Qt::CaseInsensitive) == 0) {
            p.ActivateInputMethod(name);
            return;
        }
    }
    p.ActivateDefaultLayout();
}

void SwitchInputMethodOnExit(const QString& ime_name) {
    InputMethodPlatform& p = *g_platform;
    if (!p.IsDoubleByteLocale() || IsDefault(p, ime_name)) return;
    p.ActivateDefaultLayout();
}

}  // namespace forms
