#pragma once
// The chart of a year's monthly withholding: one bar a month, its amount
// written above it, the months along the bottom and a scale at the side.
// The figures are the core's; only the drawing is scaled here.

#include <QString>
#include <QWidget>
#include <vector>

#include "law/money.h"
#include "year_window/year_words.h"

class YearChart : public QWidget {
    Q_OBJECT

public:
    struct Bar {
        int month = 0;        // 1 to 12
        law::Fen amount = 0;  // the month's withholding
    };

    explicit YearChart(QWidget* parent = nullptr);

    // The language of the chart's words (Chinese unless set).
    void SetWords(YearWords words) { words_ = words; }
    void SetBars(std::vector<Bar> bars);
    const std::vector<Bar>& Bars() const { return bars_; }
    // What the chart shows, in words, for a screen reader.
    QString Description() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    YearWords words_;
    std::vector<Bar> bars_;
};
