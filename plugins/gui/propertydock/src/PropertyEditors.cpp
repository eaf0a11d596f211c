#include "Bench/PropertyEditors.h"

#include "Bench/PropertyElement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <limits>

namespace Bench
{

namespace
{

// A spin box's text typed but not committed yet (keyboard tracking is off).
bool isTyping(const QAbstractSpinBox* spin)
{
    const auto* line = spin->findChild<QLineEdit*>();
    return line && line->isModified();
}

void committed(const QAbstractSpinBox* spin)
{
    if (auto* line = spin->findChild<QLineEdit*>())
        line->setModified(false);
}

QString realText(double value)
{
    return QString::number(value, 'g', 15);
}

// Real numbers as short as they can be written, read back in the engine's
// (C) form, so that what is shown is what is stored.
class RealSpinBox : public QDoubleSpinBox
{
public:
    explicit RealSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
    {
        setLocale(QLocale::c());
        setDecimals(20);
    }

    QString textFromValue(double value) const override { return realText(value); }
    double valueFromText(const QString& text) const override { return text.toDouble(); }

    // As wide as an ordinary number, not as the widest bound: the dock keeps
    // the width of its place in the window.
    QSize sizeHint() const override { return narrowed(QDoubleSpinBox::sizeHint()); }
    QSize minimumSizeHint() const override { return narrowed(QDoubleSpinBox::minimumSizeHint()); }

    QValidator::State validate(QString& text, int&) const override
    {
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok && value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                              : QValidator::Intermediate;
    }

private:
    QSize narrowed(QSize size) const
    {
        size.setWidth(std::min(size.width(), fontMetrics().horizontalAdvance("-0.000000000") + 30));
        return size;
    }
};

// The spin box and the text of each kind of number.
template <class T> struct NumberForm;

template <> struct NumberForm<int>
{
    using Base = QSpinBox;
    static QString text(int value) { return QString::number(value); }
    static int read(const QString& text) { return text.toInt(); }
};

template <> struct NumberForm<double>
{
    using Base = RealSpinBox;
    static QString text(double value) { return realText(value); }
    static double read(const QString& text) { return text.toDouble(); }
};

// Takes any number of its type as typed, so that the property itself
// refuses one outside its bounds and says why: a spin box held to the
// bounds would change it to one within them, or drop it, unsaid. Only the
// steps (arrows, keys, wheel) stop at the bounds.
template <class T> class NumberSpinBox : public NumberForm<T>::Base
{
public:
    using Base = typename NumberForm<T>::Base;

    explicit NumberSpinBox(QWidget* parent) : Base(parent)
    {
        Base::setRange(std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max());
    }

    void setBounds(T lowest, T highest)
    {
        _lowest = lowest;
        _highest = highest;
    }

    void stepBy(int steps) override
    {
        // In double, so that a step past the end of T stops at the bound.
        const double target =
            std::clamp(double(this->value()) + double(steps) * double(this->singleStep()),
                       double(_lowest), double(_highest));
        this->setValue(T(target));
        this->selectAll();
    }

protected:
    QAbstractSpinBox::StepEnabled stepEnabled() const override
    {
        QAbstractSpinBox::StepEnabled enabled = QAbstractSpinBox::StepNone;
        if (this->isReadOnly())
            return enabled;
        if (this->value() > _lowest)
            enabled |= QAbstractSpinBox::StepDownEnabled;
        if (this->value() < _highest)
            enabled |= QAbstractSpinBox::StepUpEnabled;
        return enabled;
    }

private:
    T _lowest = std::numeric_limits<T>::lowest();
    T _highest = std::numeric_limits<T>::max();
};

} // namespace

CheckEditor::CheckEditor(PropertyElement& property, QWidget* parent)
    : PropertyEditor(property, parent), _box(new QCheckBox(this))
{
    hold(_box);
    connect(_box, &QCheckBox::toggled, this,
            [this](bool checked)
            {
                if (!isShowing())
                    emit edited(checked ? "1" : "0");
            });
}

void CheckEditor::showValue()
{
    const QString text = QString::fromStdString(getProperty().get());
    _box->setChecked(text == "1" || text == "true");
}

ChoiceEditor::ChoiceEditor(PropertyElement& property, Choices choices, QWidget* parent)
    : PropertyEditor(property, parent), _choices(std::move(choices)), _box(new QComboBox(this))
{
    hold(_box);
    connect(_box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index)
            {
                if (!isShowing() && index >= 0)
                    emit edited(_choices.text(index));
            });
}

void ChoiceEditor::showValue()
{
    const QStringList labels = _choices.labels();
    QStringList shown;
    for (int i = 0; i < _box->count(); ++i)
        shown << _box->itemText(i);
    if (shown != labels)
    {
        _box->clear();
        _box->addItems(labels);
    }
    // A list not filled yet (a device's sensors before it connects) has no
    // entry to show.
    if (!labels.isEmpty())
        _box->setCurrentIndex(_choices.index());
}

template <class T>
NumberEditor<T>::NumberEditor(PropertyElement& property, Bounds bounds, QWidget* parent)
    : PropertyEditor(property, parent), _bounds(std::move(bounds))
{
    using Spin = NumberSpinBox<T>;
    auto* spin = new Spin(this);
    _spin = spin;
    hold(spin);
    // A value is committed when it is complete: Return, leaving or a step.
    spin->setKeyboardTracking(false);
    connect(spin, QOverload<T>::of(&Spin::valueChanged), this,
            [this](T value)
            {
                committed(_spin);
                if (!isShowing())
                    emit edited(NumberForm<T>::text(value));
            });
}

template <class T> void NumberEditor<T>::showValue()
{
    auto* spin = static_cast<NumberSpinBox<T>*>(_spin);
    const std::pair<T, T> bounds = _bounds();
    spin->setBounds(bounds.first, bounds.second);
    spin->setValue(NumberForm<T>::read(QString::fromStdString(getProperty().get())));
}

template <class T> bool NumberEditor<T>::isEditing() const
{
    return isTyping(_spin);
}

template class NumberEditor<int>;
template class NumberEditor<double>;

TextLineEditor::TextLineEditor(PropertyElement& property, QWidget* parent)
    : PropertyEditor(property, parent), _line(new QLineEdit(this))
{
    hold(_line);
    connect(_line, &QLineEdit::editingFinished, this,
            [this]
            {
                if (!_line->isModified())
                    return;
                _line->setModified(false);
                emit edited(_line->text());
            });
}

void TextLineEditor::showValue()
{
    _line->setText(QString::fromStdString(getProperty().get()));
    _line->setModified(false);
}

void TextLineEditor::showWritable(bool writable)
{
    // Read-only text can still be selected and copied.
    _line->setReadOnly(!writable);
}

bool TextLineEditor::isEditing() const
{
    return _line->isModified();
}

CommandEditor::CommandEditor(PropertyElement& property, QWidget* parent)
    : PropertyEditor(property, parent)
{
    auto* button = new QPushButton(tr("Execute"), this);
    button->setObjectName("executeButton");
    hold(button);
    connect(button, &QPushButton::clicked, this, &PropertyEditor::executeRequested);
}

} // namespace Bench
