// Draws the calculator's 81 x 34 logo and writes it as a baseline JFIF JPEG.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QImage img(81, 34, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 81, 34);
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x3d, 0x9a, 0x6b));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(0xf5, 0xc2, 0x42));
    p.setBrush(QColor(0xf5, 0xc2, 0x42));
    p.drawEllipse(QRect(4, 5, 24, 24));
    p.setPen(QColor(0x1f, 0x4e, 0x8c));
    QFont f("DejaVu Sans");
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(4, 5, 24, 24), Qt::AlignCenter, "%");
    p.setPen(Qt::white);
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(QRect(31, 2, 50, 16), Qt::AlignLeft | Qt::AlignVCenter, "TAX");
    f.setPixelSize(9);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(31, 18, 50, 13), Qt::AlignLeft | Qt::AlignVCenter, "Ver 1.0");
    // A bottom row in another colour, so the clipping of the last row shows.
    p.setPen(QColor(0xd0, 0x30, 0x30));
    p.drawLine(0, 33, 80, 33);
    p.end();
    return img.save(argv[1], "JPEG", 90) ? 0 : 1;
}
