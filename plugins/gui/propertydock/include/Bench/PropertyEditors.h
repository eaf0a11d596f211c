// The property dock's own editors, one per kind of value. Each reads the
// value through the property element's text (the engine's text form) and
// hands an edit back in that form, so that the engine checks it on commit.
// GUI thread only.
#pragma once

#include "Bench/PropertyEditor.h"

#include <QStringList>

#include <functional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QAbstractSpinBox;

namespace Bench
{

// A bool: a check box.
class CheckEditor : public PropertyEditor
{
public:
    CheckEditor(PropertyElement& property, QWidget* parent);

protected:
    void showValue() override;

private:
    QCheckBox* _box;
};

// An index among labels: a combo box; the labels are read again each time
// the value is shown, so that a changed list shows. The choice shown is the
// property's index; a chosen index is handed on as the property's text for it
// (the index itself, or the entry's key for a list of keyed entries).
class ChoiceEditor : public PropertyEditor
{
public:
    struct Choices
    {
        std::function<QStringList()> labels;
        std::function<int()> index;
        std::function<QString(int)> text;
    };

    ChoiceEditor(PropertyElement& property, Choices choices, QWidget* parent);

protected:
    void showValue() override;

private:
    Choices _choices;
    QComboBox* _box;
};

// A number within bounds read again each time the value is shown: a spin
// box that commits on Return, on leaving or on a step. Its steps stop at the
// bounds; a number typed outside them is handed on as typed, for the
// property to refuse. Real numbers show with as many digits as they need.
template <class T> class NumberEditor : public PropertyEditor
{
public:
    using Bounds = std::function<std::pair<T, T>()>;

    NumberEditor(PropertyElement& property, Bounds bounds, QWidget* parent);

protected:
    void showValue() override;
    bool isEditing() const override;

private:
    Bounds _bounds;
    QAbstractSpinBox* _spin; // a QSpinBox or a QDoubleSpinBox, as T asks
};

using IntegerEditor = NumberEditor<int>;
using RealEditor = NumberEditor<double>;
extern template class NumberEditor<int>;
extern template class NumberEditor<double>;

// Any value as its text form: a line edit committed on Return or when it
// loses the focus.
class TextLineEditor : public PropertyEditor
{
public:
    TextLineEditor(PropertyElement& property, QWidget* parent);

protected:
    void showValue() override;
    void showWritable(bool writable) override;
    bool isEditing() const override;
    QLineEdit* lineEdit() const { return _line; }

private:
    QLineEdit* _line;
};

// A command: a button that asks for it to run.
class CommandEditor : public PropertyEditor
{
public:
    CommandEditor(PropertyElement& property, QWidget* parent);

protected:
    void showValue() override {}
};

} // namespace Bench
