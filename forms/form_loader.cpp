#include "forms/form_loader.h"

#include <QCoreApplication>
#include <QUiLoader>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>

#include "forms/controls.h"
#include "forms/errors.h"
#include "forms/form.h"

namespace forms {
namespace {

// Dynamic properties a description may carry besides the classes' own.
const QStringList kKnownDynamicProperties = {QStringLiteral("FontName"), QStringLiteral("FontHeight")};

class TFormLoader : public QUiLoader {
public:
    explicit TFormLoader(TForm* form) : form_(form) {}

    QWidget* createWidget(const QString& class_name, QWidget* parent, const QString& name) override {
        if (parent == nullptr && !top_level_created_) {
            top_level_created_ = true;
            if (class_name != QLatin1String(form_->metaObject()->className())) {
                problems_ << QStringLiteral("the description is of class %1, the form of class %2")
                                 .arg(class_name, QLatin1String(form_->metaObject()->className()));
            }
            form_->setObjectName(name);
            return form_;
        }
        QWidget* control = CreateControl(class_name, parent);
        if (control == nullptr) {
            problems_ << QStringLiteral("unknown class %1 of %2").arg(class_name, name);
            control = new QWidget(parent);
        }
        control->setObjectName(name);
        return control;
    }

    QStringList& Problems() { return problems_; }

private:
    static QWidget* CreateControl(const QString& class_name, QWidget* parent) {
        static const std::map<QString, std::function<QWidget*(QWidget*)>> kFactories = {
            {QStringLiteral("TGroupBox"), [](QWidget* p) { return new TGroupBox(p); }},
            {QStringLiteral("TEdit"), [](QWidget* p) { return new TEdit(p); }},
            {QStringLiteral("TButton"), [](QWidget* p) { return new TButton(p); }},
            {QStringLiteral("TLabel"), [](QWidget* p) { return new TLabel(p); }},
            {QStringLiteral("TImage"), [](QWidget* p) { return new TImage(p); }},
        };
        const auto it = kFactories.find(class_name);
        return it == kFactories.end() ? nullptr : it->second(parent);
    }

    TForm* form_;
    bool top_level_created_ = false;
    QStringList problems_;
};

// QUiLoader's constructor loads every Designer plugin found on the library
// paths (tens of milliseconds and megabytes). The window uses none, so the
// loader is built while the paths are empty.
std::unique_ptr<TFormLoader> MakeLoader(TForm* form) {
    const QStringList saved = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    auto loader = std::make_unique<TFormLoader>(form);
    QCoreApplication::setLibraryPaths(saved);
    return loader;
}

// Collects the warnings Qt prints while a description is read.
class WarningTrap {
public:
    WarningTrap() {
        active_ = this;
        previous_ = qInstallMessageHandler(&WarningTrap::Handle);
    }
    ~WarningTrap() {
        qInstallMessageHandler(previous_);
        active_ = nullptr;
    }
    WarningTrap(const WarningTrap&) = delete;
    WarningTrap& operator=(const WarningTrap&) = delete;

    const QStringList& Warnings() const { return warnings_; }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg && active_ != nullptr) {
            active_->warnings_ << message;
            return;
        }
        if (active_ != nullptr && active_->previous_ != nullptr) active_->previous_(type, context, message);
    }

    static inline WarningTrap* active_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    QStringList warnings_;
};

void CheckDynamicProperties(QObject* object, QStringList& problems) {
    for (const QByteArray& name : object->dynamicPropertyNames()) {
        if (name.startsWith("_q_")) continue;  // Qt's own bookkeeping
        if (!kKnownDynamicProperties.contains(QString::fromLatin1(name))) {
            problems << QStringLiteral("unknown property %1 of %2")
                            .arg(QString::fromLatin1(name), object->objectName());
        }
    }
    for (QObject* child : object->children()) {
        if (child->isWidgetType()) CheckDynamicProperties(child, problems);
    }
}

}  // namespace

void LoadFormDescription(TForm* form, QIODevice* description, const QString& source_name) {
    std::unique_ptr<TFormLoader> loader = MakeLoader(form);
    QStringList& problems = loader->Problems();
    QWidget* built = nullptr;
    {
        WarningTrap trap;
        built = loader->load(description, nullptr);
        problems << trap.Warnings();
    }
    if (built == nullptr) {
        problems << (loader->errorString().isEmpty() ? QStringLiteral("no window") : loader->errorString());
    } else {
        CheckDynamicProperties(form, problems);
    }
    if (!problems.isEmpty()) {
        throw EReadError("Error reading " + source_name.toStdString() + ": " +
                         problems.join(QStringLiteral("; ")).toStdString());
    }
}

}  // namespace forms
