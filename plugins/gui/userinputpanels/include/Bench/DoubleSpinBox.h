// The RangeInput editor: a double spin box that reads "1,234.5" in any
// locale, writes six significant digits, lets the user type anything (an
// unreadable text gives the minimum) and does not round to decimals.
#pragma once

#include <QDoubleSpinBox>

namespace Bench
{

class DoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit DoubleSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& position) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
};

} // namespace Bench
