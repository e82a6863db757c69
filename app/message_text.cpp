#include "app/message_text.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace app {
namespace {

// Lays text out in lines of at most width pixels, breaking at blanks where
// it can and anywhere where it must; returns the height.
qreal LayOut(QTextLayout& layout, qreal width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

}  // namespace

MessageText::MessageText(const QString& text, int max_width, QWidget* parent) : QLabel(text, parent) {
    setObjectName(QStringLiteral("message"));
    setTextFormat(Qt::PlainText);
    // As wide as the message on one line, but no wider than allowed.
    const int natural = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text)));
    width_ = std::clamp(natural, 1, std::max(1, max_width));
    setFixedWidth(width_);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int MessageText::heightForWidth(int width) const {
    QTextLayout layout(text(), font());
    return static_cast<int>(std::ceil(LayOut(layout, width)));
}

QSize MessageText::sizeHint() const { return {width_, heightForWidth(width_)}; }

QSize MessageText::minimumSizeHint() const { return sizeHint(); }

void MessageText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    QTextLayout layout(text(), font());
    LayOut(layout, width());
    layout.draw(&painter, QPointF(0, 0));
}

}  // namespace app
