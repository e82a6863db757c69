// The yardsticks for start-up: a plain Qt Widgets window of the calculator's
// size, either empty or (with --with-texts) showing the calculator's texts in
// its fonts with stock Qt widgets built in code. The second isolates what the
// calculator's own machinery costs: the description loader, the toolkit's
// controls and the picture.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("plain window"));
    window.setFixedSize(273, 237);
    if (argc > 1 && std::strcmp(argv[1], "--with-texts") == 0) {
        QFont form_font(QStringLiteral("DejaVu Sans"));
        form_font.setPixelSize(11);
        window.setFont(form_font);
        QFont song(QStringLiteral("AR PL UMing CN"));
        song.setPixelSize(12);
        auto* group = new QGroupBox(QStringLiteral("Tax Calculator "), &window);
        group->setGeometry(16, 16, 241, 169);
        const char* captions[] = {"薪金", "基数", "税款"};
        const char* texts[] = {"请输入当月薪金", "1000", "本月应缴税款为"};
        for (int i = 0; i < 3; ++i) {
            auto* label = new QLabel(QString::fromUtf8(captions[i]), group);
            label->setFont(song);
            label->setGeometry(32, 24 + 32 * i, 24, 19);
            (new QLineEdit(QString::fromUtf8(texts[i]), group))->setGeometry(64, 24 + 32 * i, 121, 19);
        }
        auto* calculate = new QPushButton(QString::fromUtf8("计算"), group);
        calculate->setFont(song);
        calculate->setGeometry(48, 128, 60, 25);
        auto* exit = new QPushButton(QString::fromUtf8("退出"), group);
        exit->setFont(song);
        exit->setGeometry(128, 128, 60, 25);
        (new QLabel(QStringLiteral("Chenglan Studio, 2026"), &window))->move(120, 216);
    }
    window.show();
    return QApplication::exec();
}
