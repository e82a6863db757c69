// The toolkit on its own: the strict description loader and the pictures.

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "forms/controls.h"
#include "forms/errors.h"
#include "forms/form.h"
#include "forms/jpeg_image.h"
#include "forms/picture.h"

// A form whose description comes from a file the test writes.
class TTestForm : public forms::TForm {
    Q_OBJECT

public:
    explicit TTestForm(const QString& path) { LoadDescription(path); }
    int clicks = 0;

public slots:
    void ButtonClick(QObject* = nullptr) { ++clicks; }
};

namespace {

// A description of a TTestForm with one button; the parts the tests vary.
QString Description(const QString& button_class = QStringLiteral("TButton"),
                    const QString& slot = QStringLiteral("ButtonClick()"),
                    const QString& extra_property = QString(),
                    const QString& form_class = QStringLiteral("TTestForm")) {
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>%4</class>
 <widget class="%4" name="Form">
  <property name="geometry"><rect><x>0</x><y>0</y><width>100</width><height>60</height></rect></property>
  <widget class="%1" name="Button">
   <property name="geometry"><rect><x>10</x><y>10</y><width>60</width><height>25</height></rect></property>
   <property name="text"><string>OK</string></property>
   %3
  </widget>
 </widget>
 <connections>
  <connection><sender>Button</sender><signal>clicked()</signal><receiver>Form</receiver><slot>%2</slot></connection>
 </connections>
</ui>
)")
        .arg(button_class, slot, extra_property, form_class);
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

}  // namespace

class FormsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString Write(const QString& text) {
        static int n = 0;
        QString path = dir_.filePath(QStringLiteral("form%1.ui").arg(++n));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        return path;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        forms::RegisterJpegImage();
    }

    void buildsAndBindsAWellFormedDescription() {
        TTestForm form(Write(Description()));
        auto* button = form.findChild<forms::TButton*>(QStringLiteral("Button"));
        QVERIFY(button != nullptr);
        QCOMPARE(form.objectName(), QStringLiteral("Form"));
        button->click();
        QCOMPARE(form.clicks, 1);
    }

    void rejectsWhatQUiLoaderWouldSkip_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("unknown class")
            << Description(QStringLiteral("TCheckBox")) << "unknown class TCheckBox";
        QTest::newRow("missing slot")
            << Description(QStringLiteral("TButton"), QStringLiteral("Nowhere()")) << "Nowhere";
        QTest::newRow("unknown property")
            << Description(QStringLiteral("TButton"), QStringLiteral("ButtonClick()"),
                           QStringLiteral(R"(<property name="Glow" stdset="0"><bool>true</bool></property>)"))
            << "unknown property Glow";
        QTest::newRow("description of another class")
            << Description(QStringLiteral("TButton"), QStringLiteral("ButtonClick()"), QString(),
                           QStringLiteral("TOther"))
            << "of class TOther";
        QTest::newRow("not XML") << QStringLiteral("<ui version=\"4.0\"><widget") << "Error reading";
    }
    void rejectsWhatQUiLoaderWouldSkip() {
        QFETCH(QString, description);
        QFETCH(QString, complaint);
        try {
            TTestForm form(Write(description));
            QFAIL("the description was accepted");
        } catch (const forms::EReadError& e) {
            QVERIFY2(QString::fromStdString(e.Message()).contains(complaint), e.what());
        }
    }

    void missingDescriptionIsAReadError() {
        QVERIFY_THROWS_EXCEPTION(forms::EReadError, TTestForm(dir_.filePath(QStringLiteral("absent.ui"))));
    }

    void registryKnowsTheJpegClass() {
        const forms::GraphicClass* jpeg = forms::FindGraphicClass("TJPEGImage");
        QVERIFY(jpeg != nullptr && dynamic_cast<forms::TJPEGImage*>(jpeg->create().get()) != nullptr);
    }

    // The logo's pixels as users have always seen them, kept losslessly:
    // another IDCT, colour conversion, upsampling or a turned picture would
    // change some of them.
    void decodesTheLogoToItsKnownPixels() {
        const auto picture = forms::ReadFramedPicture(forms::FramePicture("TJPEGImage", ReadFile(LOGO_PATH)));
        const QImage expected =
            QImage(QStringLiteral(LOGO_PIXELS_PATH)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(expected.size(), QSize(81, 34));
        QCOMPARE(picture->Image(), expected);
    }

    void badPicturesThrow_data() {
        QTest::addColumn<QByteArray>("framed");
        QTest::addColumn<QString>("exception");
        const QByteArray logo = ReadFile(LOGO_PATH);
        QByteArray corrupt = logo;
        corrupt.truncate(logo.size() / 2);
        QByteArray scrambled = logo;
        for (qsizetype i = 20; i < scrambled.size(); i += 7) scrambled[i] = char(0xFF);
        QTest::newRow("truncated JPEG") << forms::FramePicture("TJPEGImage", corrupt) << "EJPEG";
        QTest::newRow("scrambled JPEG") << forms::FramePicture("TJPEGImage", scrambled) << "EJPEG";
        QTest::newRow("not a JPEG") << forms::FramePicture("TJPEGImage", "GIF89a....") << "EJPEG";
        QTest::newRow("empty file") << forms::FramePicture("TJPEGImage", QByteArray()) << "EJPEG";
        QTest::newRow("unknown class") << forms::FramePicture("TBitmap", logo) << "EInvalidGraphic";
        QByteArray short_count = forms::FramePicture("TJPEGImage", logo);
        short_count.chop(1);
        QTest::newRow("count larger than the data") << short_count << "EInvalidGraphic";
        QTest::newRow("no data") << QByteArray() << "EInvalidGraphic";
        QTest::newRow("name longer than the data") << QByteArray("\x40TJPEG", 6) << "EInvalidGraphic";
    }
    void badPicturesThrow() {
        QFETCH(QByteArray, framed);
        QFETCH(QString, exception);
        try {
            forms::ReadFramedPicture(framed);
            QFAIL("the picture was accepted");
        } catch (const forms::EInvalidGraphic& e) {
            QCOMPARE(QString::fromLatin1(e.ClassName()), exception);
            QVERIFY(!e.Message().empty());
        }
    }

    // The frames both readers of a picture take alike (the page's generator
    // reads them in tools/picture_frame.py): accepted here means that what
    // fails, if anything, is the picture inside, not its frame.
    void framesAsThePageGeneratorReadsThem_data() {
        QTest::addColumn<QByteArray>("framed");
        QTest::addColumn<bool>("accepted");
        QFile file(QStringLiteral(PICTURE_FRAMES_PATH));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray frames = QJsonDocument::fromJson(file.readAll())["frames"].toArray();
        QVERIFY(!frames.isEmpty());
        for (const auto& value : frames) {
            const QJsonObject frame = value.toObject();
            QTest::newRow(frame["case"].toString().toUtf8().constData())
                << QByteArray::fromHex(frame["frame"].toString().toLatin1()) << frame["accepted"].toBool();
        }
    }
    void framesAsThePageGeneratorReadsThem() {
        QFETCH(QByteArray, framed);
        QFETCH(bool, accepted);
        bool frame_refused = false;
        try {
            forms::ReadFramedPicture(framed);
        } catch (const forms::EInvalidGraphic& e) {
            frame_refused = std::string_view(e.ClassName()) == "EInvalidGraphic";
        }
        QCOMPARE(!frame_refused, accepted);
    }

    void aBrokenPictureFailsTheWindow() {
        const QString image =
            QStringLiteral(R"(<widget class="TImage" name="Image">
   <property name="PictureData"><string>%1</string></property></widget>)")
                .arg(QString::fromLatin1(forms::FramePicture("TJPEGImage", "junk").toHex()));
        QString description = Description();
        description.replace(QStringLiteral(" </widget>\n <connections>"),
                            image + QStringLiteral("\n </widget>\n <connections>"));
        QVERIFY_THROWS_EXCEPTION(forms::EJPEG, TTestForm(Write(description)));
    }
};

QTEST_MAIN(FormsTest)
#include "forms_test.moc"
