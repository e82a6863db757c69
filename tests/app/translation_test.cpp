// The toolkit's stock texts (the error box's button, the edits' menu) in the
// user's language, as the application object loads them. Run once per
// language, with LC_ALL naming it and EXPECTED_OK and EXPECTED_UNDO the texts
// a user of that language sees.

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "app/application.h"
#include "app/error_box.h"

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void errorBoxButton() {
        const app::ErrorBox box(QStringLiteral("Tax_project"), QStringLiteral("message"), 480);
        QCOMPARE(box.OkButton()->text(), qEnvironmentVariable("EXPECTED_OK"));
    }
    void editMenu() {
        QLineEdit edit;
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QVERIFY(!menu->actions().isEmpty());
        const QString undo = menu->actions().first()->text();
        QCOMPARE(undo.left(undo.indexOf(QLatin1Char('\t'))), qEnvironmentVariable("EXPECTED_UNDO"));
    }
};

int main(int argc, char** argv) {
    app::TApplication application(argc, argv);
    TranslationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "translation_test.moc"
