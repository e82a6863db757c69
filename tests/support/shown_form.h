#pragma once
// The calculator's window as the program starts it: built, shown and active.

#include <QtTest>
#include <memory>

#include "ui/Tax_Unit.h"

namespace test_support {

inline std::unique_ptr<TForm1> ShowActiveForm() {
    auto form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get())) qFatal("window did not become active");
    return form;
}

}  // namespace test_support
