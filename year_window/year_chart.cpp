#include "year_window/year_chart.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QStringList>
#include <algorithm>

namespace {

// To a screen reader the chart is a picture, described by its figures
// (a plain widget would be a filler).
class ChartAccessible : public QAccessibleWidget {
public:
    explicit ChartAccessible(QWidget* chart) : QAccessibleWidget(chart, QAccessible::Graphic) {}
};

QAccessibleInterface* ChartAccessibleFor(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("YearChart") && object != nullptr && object->isWidgetType())
        return new ChartAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

QString Yuan(law::Fen fen) { return QString::fromStdString(law::WriteYuan(fen)); }

constexpr double kSmallestPoints = 7.0;

}  // namespace

YearChart::YearChart(QWidget* parent) : QWidget(parent) {
    static const bool kAccessibleInstalled = (QAccessible::installFactory(ChartAccessibleFor), true);
    (void)kAccessibleInstalled;
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void YearChart::SetBars(std::vector<Bar> bars) {
    bars_ = std::move(bars);
    setAccessibleDescription(Description());
    update();
}

QString YearChart::Description() const {
    QStringList parts;
    for (const Bar& bar : bars_)
        parts << words_.Say("chartBar", {{"month", words_.Month(bar.month)}, {"amount", Yuan(bar.amount)}});
    return parts.join(words_.Say("listSeparator"));
}

QSize YearChart::sizeHint() const {
    const int line = fontMetrics().height();
    return {line * 30, line * 12};
}

void YearChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.base());
    if (bars_.empty()) return;

    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    const law::Fen highest = std::max_element(bars_.begin(), bars_.end(), [](const Bar& a, const Bar& b) {
                                 return a.amount < b.amount;
                             })->amount;
    // The plot: room for the scale on the left, the months below and the
    // amounts above the bars.
    const QString top_label = Yuan(highest);
    const QRect plot =
        rect().adjusted(metrics.horizontalAdvance(top_label) + line, line * 2, -line, -line * 2);
    if (plot.width() <= 0 || plot.height() <= 0) return;

    painter.setPen(colours.color(QPalette::Text));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    // The scale: zero and the highest month.
    painter.drawText(QRect(0, plot.bottom() - line / 2, plot.left() - line / 2, line), Qt::AlignRight,
                     QStringLiteral("0"));
    // (A year without withholding has one mark: zero.)
    if (highest > 0) {
        painter.drawText(QRect(0, plot.top() - line / 2, plot.left() - line / 2, line), Qt::AlignRight,
                         top_label);
    }

    const double slot = plot.width() / 12.0;
    const QColor bar_colour = colours.color(QPalette::Highlight);
    for (const Bar& bar : bars_) {
        // The bar's height is the amount's share of the highest; a month
        // without withholding is a line on the axis.
        const double share =
            highest > 0 ? static_cast<double>(bar.amount) / static_cast<double>(highest) : 0.0;
        const int height = static_cast<int>(share * plot.height());
        const int left = plot.left() + static_cast<int>((bar.month - 1) * slot + slot * 0.15);
        const int width = std::max(1, static_cast<int>(slot * 0.7));
        const QRect column(left, plot.bottom() - height, width, height);
        painter.fillRect(column, bar_colour);
        const QRect month_box(plot.left() + static_cast<int>((bar.month - 1) * slot),
                              plot.bottom() + line / 4, static_cast<int>(slot), line);
        painter.drawText(month_box, Qt::AlignHCenter | Qt::AlignTop, QString::number(bar.month));
        // The amount above its bar, in a smaller type where the bar is
        // narrow; where even that is too wide, the table holds it.
        const QString amount = Yuan(bar.amount);
        QFont font = painter.font();
        const QFont normal = font;
        while (QFontMetrics(font).horizontalAdvance(amount) > slot && font.pointSizeF() > kSmallestPoints)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        if (QFontMetrics(font).horizontalAdvance(amount) <= slot) {
            painter.setFont(font);
            painter.drawText(QRect(month_box.left(), column.top() - line, month_box.width(), line),
                             Qt::AlignHCenter | Qt::AlignBottom, amount);
            painter.setFont(normal);
        }
    }
    painter.drawText(QRect(plot.left(), plot.bottom() + line, plot.width(), line), Qt::AlignHCenter,
                     words_.Say("chartMonths"));
}
