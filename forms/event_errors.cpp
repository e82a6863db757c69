#include "forms/event_errors.h"

namespace forms {
namespace {

std::function<void(const std::exception_ptr&)>& Handler() {
    static std::function<void(const std::exception_ptr&)> handler;
    return handler;
}

}  // namespace

void SetEventExceptionHandler(std::function<void(const std::exception_ptr&)> handler) {
    Handler() = std::move(handler);
}

void HandleEventException(const std::exception_ptr& error) {
    if (!Handler()) std::rethrow_exception(error);
    Handler()(error);
}

THandlerBridge::THandlerBridge(QObject* receiver, const QMetaMethod& handler, QObject* parent)
    : QObject(parent), receiver_(receiver), handler_(handler) {}

void THandlerBridge::Invoke() {
    if (receiver_ == nullptr) return;
    try {
        handler_.invoke(receiver_.data(), Qt::DirectConnection);
    } catch (...) {
        HandleEventException(std::current_exception());
    }
}

}  // namespace forms
