// The yardstick for start-up: a plain Qt Widgets window of the calculator's
// size, doing nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("plain window"));
    window.setFixedSize(273, 237);
    window.show();
    return QApplication::exec();
}
