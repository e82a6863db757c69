// Draws the program icon MAINICON at one size: make_icon SIZE OUT.png
// [maskable]. A maskable icon (for installed web apps, which cut it to a
// circle or a rounded square) fills its square with the page's colour and
// keeps the drawing inside the middle 80 %, the part every mask shows.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdlib>
#include <string_view>
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int s = std::atoi(argv[1]);
    QImage img(s, s, QImage::Format_ARGB32_Premultiplied);
    const bool maskable = argc > 3 && std::string_view(argv[3]) == "maskable";
    img.fill(maskable ? QColor(0xef, 0xef, 0xef) : QColor(Qt::transparent));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (maskable) {
        p.translate(s * 0.1, s * 0.1);
        p.scale(0.8, 0.8);
    }
    const qreal u = s / 48.0;
    // A calculator body.
    QPainterPath body;
    body.addRoundedRect(QRectF(6 * u, 2 * u, 36 * u, 44 * u), 5 * u, 5 * u);
    p.fillPath(body, QColor(0x1f, 0x4e, 0x8c));
    p.fillRect(QRectF(10 * u, 6 * u, 28 * u, 11 * u), QColor(0xe8, 0xf0, 0xe0));
    // A percent sign on the display.
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), 1.6 * u));
    p.drawLine(QPointF(28 * u, 8 * u), QPointF(20 * u, 15 * u));
    p.drawEllipse(QPointF(20.5 * u, 9.5 * u), 1.6 * u, 1.6 * u);
    p.drawEllipse(QPointF(27.5 * u, 13.5 * u), 1.6 * u, 1.6 * u);
    // Keys, the last one gold.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const QColor key = (r == 2 && c == 2) ? QColor(0xf5, 0xc2, 0x42) : QColor(0xd8, 0xe2, 0xee);
            p.fillRect(QRectF((10 + c * 10) * u, (21 + r * 8) * u, 8 * u, 6 * u), key);
        }
    }
    p.end();
    return img.save(argv[2], "PNG") ? 0 : 1;
}
