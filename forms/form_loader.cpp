#include "forms/form_loader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QUiLoader>
#include <QVariant>
#include <QXmlStreamReader>
#include <functional>
#include <map>
#include <memory>

#include "forms/controls.h"
#include "forms/errors.h"
#include "forms/event_errors.h"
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

struct Connection {
    QString sender, signal, receiver, slot;
};

// The <connections> of a description. They are made here rather than by
// QUiLoader, so that each handler is called through a THandlerBridge.
QList<Connection> ReadConnections(const QByteArray& description) {
    QList<Connection> connections;
    QXmlStreamReader xml(description);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("connection")) continue;
        Connection c;
        while (xml.readNextStartElement()) {  // the children of <connection>
            const QString name = xml.name().toString();
            const QString text = xml.readElementText();
            if (name == QLatin1String("sender")) c.sender = text;
            if (name == QLatin1String("signal")) c.signal = text;
            if (name == QLatin1String("receiver")) c.receiver = text;
            if (name == QLatin1String("slot")) c.slot = text;
        }
        connections << c;
    }
    return connections;
}

// The x and y of the top-level widget's geometry.
QPoint ReadDesignedCorner(const QByteArray& description) {
    QXmlStreamReader xml(description);
    QPoint corner;
    if (!xml.readNextStartElement()) return corner;  // <ui>
    while (xml.readNextStartElement() && xml.name() != QLatin1String("widget")) xml.skipCurrentElement();
    while (xml.readNextStartElement()) {  // the top-level widget's children
        const bool geometry = xml.name() == QLatin1String("property") &&
                              xml.attributes().value(QLatin1String("name")) == QLatin1String("geometry");
        if (geometry && xml.readNextStartElement()) {  // <rect>
            while (xml.readNextStartElement()) {
                const auto name = xml.name().toString();
                const int value = xml.readElementText().toInt();
                if (name == QLatin1String("x")) corner.setX(value);
                if (name == QLatin1String("y")) corner.setY(value);
            }
            return corner;
        }
        xml.skipCurrentElement();
    }
    return corner;
}

QByteArray WithoutConnections(const QByteArray& description) {
    static const QRegularExpression kConnections(QStringLiteral("<connections>.*</connections>"),
                                                 QRegularExpression::DotMatchesEverythingOption);
    return QString::fromUtf8(description).remove(kConnections).toUtf8();
}

QObject* FindNamed(TForm* form, const QString& name) {
    return form->objectName() == name ? form : form->findChild<QObject*>(name);
}

void Connect(TForm* form, const Connection& c, QStringList& problems) {
    QObject* sender = FindNamed(form, c.sender);
    QObject* receiver = FindNamed(form, c.receiver);
    if (sender == nullptr || receiver == nullptr) {
        problems << QStringLiteral("connection from %1 to %2: no such control").arg(c.sender, c.receiver);
        return;
    }
    const int signal =
        sender->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(qPrintable(c.signal)));
    const int slot =
        receiver->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(qPrintable(c.slot)));
    if (signal < 0 || slot < 0) {
        problems << QStringLiteral("connection %1.%2 to %3.%4: no such %5")
                        .arg(c.sender, c.signal, c.receiver, c.slot,
                             signal < 0 ? QStringLiteral("signal") : QStringLiteral("slot"));
        return;
    }
    auto* bridge = new THandlerBridge(receiver, receiver->metaObject()->method(slot), sender);
    const QMetaMethod invoke = bridge->metaObject()->method(bridge->metaObject()->indexOfSlot("Invoke()"));
    QObject::connect(sender, sender->metaObject()->method(signal), bridge, invoke);
}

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

QPoint LoadFormDescription(TForm* form, QIODevice* description, const QString& source_name) {
    std::unique_ptr<TFormLoader> loader = MakeLoader(form);
    QStringList& problems = loader->Problems();
    const QByteArray text = description->readAll();
    QWidget* built = nullptr;
    {
        WarningTrap trap;
        QBuffer widgets;
        widgets.setData(WithoutConnections(text));
        widgets.open(QIODevice::ReadOnly);
        built = loader->load(&widgets, nullptr);
        problems << trap.Warnings();
    }
    if (built == nullptr) {
        problems << (loader->errorString().isEmpty() ? QStringLiteral("no window") : loader->errorString());
    } else {
        CheckDynamicProperties(form, problems);
        for (const Connection& c : ReadConnections(text)) Connect(form, c, problems);
    }
    if (!problems.isEmpty()) {
        throw EReadError("Error reading " + source_name.toStdString() + ": " +
                         problems.join(QStringLiteral("; ")).toStdString());
    }
    return ReadDesignedCorner(text);
}

}  // namespace forms
