#pragma once
// Where the exceptions of event handlers go.
//
// Qt's widget code is built without exception support, so an exception
// unwinding through it skips its clean-ups (leaking event data, leaving state
// half-updated). Handlers bound by a window description are therefore called
// through a bridge that catches what they throw at the handler's own edge and
// hands it to the application's error display, installed here.

#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>

namespace forms {

// Installs the display for exceptions escaping handlers; an empty function
// lets them propagate to the caller instead.
void SetEventExceptionHandler(std::function<void(const std::exception_ptr&)> handler);
void HandleEventException(const std::exception_ptr& error);

// Calls one handler (a slot of the receiver) when its signal fires.
class THandlerBridge : public QObject {
    Q_OBJECT

public:
    THandlerBridge(QObject* receiver, const QMetaMethod& handler, QObject* parent);

public slots:
    void Invoke();

private:
    QPointer<QObject> receiver_;
    QMetaMethod handler_;
};

}  // namespace forms
