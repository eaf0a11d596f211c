/*
 * Converts between a double and its text with a fixed decimal point, whatever the locale, and
 * leaves refusing a number to the code that stores it.
 */
#include "Bench/DoubleSpinBox.h"

#include <Poco/NumberParser.h>

#include <QDoubleValidator>
#include <QLineEdit>

#include <limits>
#include <locale>
#include <sstream>

namespace Bench
{

DoubleSpinBox::DoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    lineEdit()->setValidator(new QDoubleValidator(-std::numeric_limits<double>::infinity(),
                                                  std::numeric_limits<double>::infinity(), 323,
                                                  this));
}

QValidator::State DoubleSpinBox::validate(QString&, int&) const
{
    return QValidator::Acceptable;
}

// A comma is skipped as a thousands separator, so "1,234.5" gives 1234.5. Empty or unparseable
// text falls back to the minimum instead of raising an error.
double DoubleSpinBox::valueFromText(const QString& text) const
{
    double value = 0;
    if (Poco::NumberParser::tryParseFloat(text.toStdString(), value, '.', ','))
        return value;
    return minimum();
}

QString DoubleSpinBox::textFromValue(double value) const
{
    // The C locale of the process may write a decimal comma.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(6);
    text << value;
    return QString::fromStdString(text.str());
}

} // namespace Bench
