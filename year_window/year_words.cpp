/*
 * Finds the window's words in a JSON catalogue built into the program, in Chinese or English. The
 * catalogue is parsed once, at its first use, and afterwards only read, so every lookup shares one
 * copy. Say picks a phrase and fills in its figures, and Month is built on it. Apply rewrites the
 * texts of a window already built, so it must run after the window's children and table headings
 * exist; in Chinese it leaves them as they are.
 */
#include "year_window/year_words.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QResource>
#include <QTableWidget>
#include <QWidget>

namespace {

struct Catalogue {
    QJsonObject phrases;         // the page's and the window's, shared
    QJsonObject window_phrases;  // the window's own
    QJsonArray elements;         // the English of the window description's texts
};

// The static local is initialised by the first caller, and C++ makes a caller on another thread
// wait until that is done. A missing or malformed catalogue ends the program here.
const Catalogue& TheCatalogue() {
    static const Catalogue catalogue = [] {
        // A resource, not a file, in no locale's variant: no object is made
        // and no locale read, so that this may run on another thread before
        // the application exists.
        const QResource resource(QStringLiteral(":/taxyear/words.json"), QLocale::c());
        if (!resource.isValid()) qFatal("taxyear: the catalogue of words is not built in");
        QJsonParseError error{};
        // A resource may be stored compressed, so the bytes are unpacked before parsing. A parse
        // error gives an empty object, which is harmless because the error is checked next.
        const QJsonObject all = QJsonDocument::fromJson(resource.uncompressedData(), &error).object();
        if (error.error != QJsonParseError::NoError)
            qFatal("taxyear: the catalogue of words is not JSON: %s", qPrintable(error.errorString()));
        const QJsonObject window = all.value(QLatin1String("window")).toObject();
        return Catalogue{all.value(QLatin1String("phrases")).toObject(),
                         window.value(QLatin1String("phrases")).toObject(),
                         window.value(QLatin1String("elements")).toArray()};
    }();
    return catalogue;
}

}  // namespace

void YearWords::ReadCatalogue() { TheCatalogue(); }

YearWords::Language YearWords::ForLocale(const QLocale& locale) {
    // The languages in the order the person prefers them ("en-GB", "zh-CN"):
    // the first of the two decides.
    for (const QString& name : locale.uiLanguages()) {
        // Only the prefix counts: fr-FR, en-US, zh-CN gives English, since French is passed over.
        // A list with neither language falls through to Chinese.
        if (name.startsWith(QLatin1String("en"))) return Language::kEnglish;
        if (name.startsWith(QLatin1String("zh"))) return Language::kChinese;
    }
    return Language::kChinese;
}

QString YearWords::Say(const char* key,
                       std::initializer_list<std::pair<const char*, QString>> figures) const {
    const Catalogue& catalogue = TheCatalogue();
    QString name = QLatin1String(key);
    QJsonValue phrase = catalogue.window_phrases.value(name);
    // The shared phrases are consulted only when the window has no entry of that name. A window
    // entry lacking the chosen language does not fall back; it ends in the warning below, and the
    // key itself is returned.
    if (phrase.isUndefined()) phrase = catalogue.phrases.value(name);
    const QString text =
        phrase.toObject().value(English() ? QLatin1String("en") : QLatin1String("zh-CN")).toString();
    if (text.isEmpty()) {
        qWarning("taxyear: no phrase %s in the catalogue", key);
        return name;
    }
    // Each {name} once, left to right, so that a figure holding braces is
    // never read as a place to fill.
    QString said;
    said.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), open);
        // An opening brace without a closing one ends the filling, and the rest is copied as it
        // stands after the loop.
        if (close < 0) break;
        said += QStringView(text).mid(at, open - at);
        const QStringView place = QStringView(text).mid(open + 1, close - open - 1);
        bool filled = false;
        for (const auto& [figure, value] : figures) {
            if (place == QLatin1String(figure)) {
                said += value;
                filled = true;
                break;
            }
        }
        // A place no figure matches keeps its braces: "{a} of {b}" given only a=3 becomes "3 of
        // {b}".
        if (!filled) said += QStringView(text).mid(open, close - open + 1);
        at = close + 1;
    }
    said += QStringView(text).mid(at);
    return said;
}

QString YearWords::Month(int month) const {
    if (!English()) return Say("month", {{"month", QString::number(month)}});
    // The English names are one phrase separated by spaces, so month 1 is item 0. A month outside
    // the list gives an empty string.
    return Say("monthNames").split(QLatin1Char(' ')).value(month - 1);
}

void YearWords::Apply(QWidget* window) const {
    if (!English()) return;
    for (const auto& value : TheCatalogue().elements) {
        const QJsonObject element = value.toObject();
        const QString name = element.value(QLatin1String("object")).toString();
        // findChild searches only below the window, so the window's own name is compared first.
        QObject* object = window->objectName() == name ? window : window->findChild<QObject*>(name);
        if (object == nullptr) {
            qWarning("taxyear: the catalogue names %s, which the window lacks", qPrintable(name));
            continue;
        }
        const QString english = element.value(QLatin1String("en")).toString();
        // A column heading is a table item, not a QObject, so it is reached through its table and
        // a column number counted from 0.
        if (element.contains(QLatin1String("column"))) {
            auto* table = qobject_cast<QTableWidget*>(object);
            QTableWidgetItem* head =
                table != nullptr ? table->horizontalHeaderItem(element.value(QLatin1String("column")).toInt())
                                 : nullptr;
            if (head == nullptr) {
                qWarning("taxyear: the catalogue names a column %s lacks", qPrintable(name));
                continue;
            }
            head->setText(english);
            continue;
        }
        const QByteArray property = element.value(QLatin1String("property")).toString().toLatin1();
        if (!object->setProperty(property.constData(), english))
            qWarning("taxyear: %s has no text %s", qPrintable(name), property.constData());
    }
    // The months of the table's rows.
    for (QTableWidget* table : window->findChildren<QTableWidget*>()) {
        for (int row = 0; row < table->rowCount(); ++row) {
            if (QTableWidgetItem* head = table->verticalHeaderItem(row)) head->setText(Month(row + 1));
        }
    }
}
