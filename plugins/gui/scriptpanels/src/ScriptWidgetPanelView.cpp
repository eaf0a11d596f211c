/*
 * Shows the editor that fits a script panel's input type and turns a user's edit into a value
 * change followed by a run. The constructor creates the editors hidden, and updateView() fills one
 * and swaps it in. User actions go through edit(), which sets the value first so that the script
 * sees it. The updating flag, shared with fillEnumeration(), drops signals that arrive while an
 * edit or a refill of the combo box is under way.
 */
#include "Bench/ScriptWidgetPanelView.h"

#include "Bench/DialogPresenter.h"
#include "Bench/ScopedModifier.h"
#include "Bench/ScriptPanel.h"
#include "Bench/ScriptWidget.h"

#include "QtUtil/DialogMatrixEditor.h"

#include <Poco/Exception.h>
#include <Poco/NumericString.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace Bench
{

namespace
{

// Returns the widget so that it can be created and hidden within the member initializer list.
template <class W> W* hidden(W* widget)
{
    widget->hide();
    return widget;
}

// Poco writes the shortest digits that read back as the same double, so 0.1 shows as 0.1 and not
// with a tail of rounding digits.
QString shortest(double value)
{
    std::string text;
    Poco::doubleToStr(text, value);
    return QString::fromStdString(text);
}

} // namespace

// The label and the editors take _widget as their parent. Members are initialized in the order of
// their declaration, so _widget has to be declared before them.
ScriptWidgetPanelView::ScriptWidgetPanelView(ScriptPanel* panel, QWidget* parent)
    : WidgetPanelView(panel), _panel(panel), _widget(new ScriptWidget(parent)),
      _label(new QLabel(QString::fromStdString(panel->getLabel()), _widget)),
      _runButton(hidden(new QPushButton(tr("Run"), _widget))),
      _stringEditor(hidden(new QLineEdit(_widget))), _doubleEditor(hidden(new QLineEdit(_widget))),
      _integerEditor(hidden(new QSpinBox(_widget))), _booleanEditor(hidden(new QCheckBox(_widget))),
      _enumEditor(hidden(new QComboBox(_widget))),
      _matrixButton(hidden(new QPushButton(QIcon(":/Bench/Start"), tr("Run"), _widget)))
{
    _label->setWordWrap(true);
    // When the view is embedded in a graphics scene, windows opened by the editor, such as its
    // context menu, are not embedded there too.
    _stringEditor->setWindowFlags(_stringEditor->windowFlags() | Qt::BypassGraphicsProxyWidget);
    _doubleEditor->setWindowFlags(_doubleEditor->windowFlags() | Qt::BypassGraphicsProxyWidget);
    auto* validator = new QDoubleValidator(_widget);
    validator->setDecimals(323);
    _doubleEditor->setValidator(validator);
    // The range comes before the value: a spin box starts with 0 to 99 and would clamp 500 to 99.
    _integerEditor->setRange(-INT_MAX, INT_MAX);
    // Set before valueChanged is connected, so that creating the view does not run the script.
    _integerEditor->setValue(panel->values().integer.value.get());

    connect(_runButton, &QPushButton::clicked, this, &ScriptWidgetPanelView::onRunClicked);
    connect(_stringEditor, &QLineEdit::editingFinished, this,
            &ScriptWidgetPanelView::onStringValueChanged);
    // With a validator in place, Qt holds editingFinished back until the text is acceptable, so
    // leaving the field at a bare minus sign does not start a run.
    connect(_doubleEditor, &QLineEdit::editingFinished, this,
            &ScriptWidgetPanelView::onDoubleValueChanged);
    connect(_integerEditor, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ScriptWidgetPanelView::onIntegerValueChanged);
    // clicked comes from the user only; toggled would also fire for the setChecked() in
    // updateView().
    connect(_booleanEditor, &QCheckBox::clicked, this,
            &ScriptWidgetPanelView::onBooleanValueChanged);
    connect(_enumEditor, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ScriptWidgetPanelView::onEnumChanged);
    connect(_matrixButton, &QPushButton::clicked, this, &ScriptWidgetPanelView::onMatrixChanged);

    auto* layout = new QVBoxLayout(_widget);
    // A box layout gives hidden children no room, so the shown editor sits directly under the
    // label.
    for (QWidget* child :
         {static_cast<QWidget*>(_label), static_cast<QWidget*>(_runButton),
          static_cast<QWidget*>(_stringEditor), static_cast<QWidget*>(_doubleEditor),
          static_cast<QWidget*>(_integerEditor), static_cast<QWidget*>(_booleanEditor),
          static_cast<QWidget*>(_enumEditor), static_cast<QWidget*>(_matrixButton)})
        layout->addWidget(child);
}

ScriptWidgetPanelView::~ScriptWidgetPanelView()
{
    // Takes the label, the editors and the validator with it, as they are its Qt children.
    delete _widget;
}

QWidget* ScriptWidgetPanelView::getWidget() const
{
    return _widget;
}

void ScriptWidgetPanelView::edit(const std::function<void()>& setValue)
{
    if (updating)
        return;
    // Setting a value can refresh the view, and an editor changed by that can emit its signal
    // again. The flag makes such a nested call return before it runs the script a second time.
    ScopedModifier<1> guard(updating);
    try
    {
        // An empty function means a run with the values as they are, which is what the Run button
        // asks for. If setting the value throws, the run is skipped.
        if (setValue)
            setValue();
        _panel->run();
    }
    catch (const Poco::Exception& error)
    {
        DialogPresenter::showPlainMessage(QMessageBox::Warning, _widget, tr("Error"),
                                          QString::fromStdString(error.displayText()));
    }
}

void ScriptWidgetPanelView::onRunClicked()
{
    edit(nullptr);
}

void ScriptWidgetPanelView::onStringValueChanged()
{
    edit([this] { _panel->values().string.value.set(_stringEditor->text().toStdString()); });
}

// A text that does not read is 0.
void ScriptWidgetPanelView::onDoubleValueChanged()
{
    edit([this] { _panel->values().real.value.set(_doubleEditor->text().toDouble()); });
}

void ScriptWidgetPanelView::onIntegerValueChanged()
{
    edit([this] { _panel->values().integer.value.set(_integerEditor->value()); });
}

void ScriptWidgetPanelView::onBooleanValueChanged()
{
    edit([this] { _panel->values().boolean.value.set(_booleanEditor->isChecked()); });
}

void ScriptWidgetPanelView::onEnumChanged()
{
    edit([this] { _panel->values().enumeration.value.set(unsigned(_enumEditor->currentIndex())); });
}

// The script runs also when the user cancels, with the matrix as it was.
void ScriptWidgetPanelView::onMatrixChanged()
{
    edit(
        [this]
        {
            QtUtil::DialogMatrixEditor dialog(_panel->values().matrix.value.get());
            if (DialogPresenter::current().exec(dialog) == QDialog::Accepted)
                _panel->values().matrix.value.set(dialog.matrix());
        });
}

void ScriptWidgetPanelView::fillEnumeration()
{
    // During an edit the combo box already shows the user's choice and may still be emitting its
    // signal, so it is not rebuilt.
    if (updating)
        return;
    // clear() and the first addItem() change the current index to -1 and 0, and each change emits
    // a signal. Without the flag these would be stored as the user's choice, with -1 turned into a
    // huge unsigned index.
    ScopedModifier<1> guard(updating);
    const QtUtil::CustomEnumProperty& value = _panel->values().enumeration.value;
    _enumEditor->clear();
    unsigned int index = 0;
    {
        // Items and index are read under one lock, which is released before the index is selected.
        Weft::Core::Synchronizer::DisablerLocker lock(value.getSynchronizer(), nullptr);
        for (const std::string& item : value.getChoices())
            _enumEditor->addItem(QString::fromStdString(item));
        index = value.unsafeGet();
    }
    _enumEditor->setCurrentIndex(int(index));
}

void ScriptWidgetPanelView::updateView()
{
    const ScriptPanelValues& values = _panel->values();
    const QString label = QString::fromStdString(_panel->getLabel());
    // Button, Boolean and Matrix carry the label's text on the editor itself, so the separate
    // label is hidden for them.
    bool showLabel = true;
    Qt::Alignment alignment = Qt::AlignTop | Qt::AlignLeft;
    QWidget* editor = nullptr;
    switch (_panel->getInputType())
    {
    case ScriptPanel::Button:
        editor = _runButton;
        _runButton->setText(label);
        showLabel = false;
        break;
    case ScriptPanel::String:
        editor = _stringEditor;
        _stringEditor->setText(QString::fromStdString(values.string.value.get()));
        break;
    case ScriptPanel::Double:
        editor = _doubleEditor;
        _doubleEditor->setText(shortest(values.real.value.get()));
        break;
    case ScriptPanel::Integer:
        editor = _integerEditor;
        _integerEditor->setValue(values.integer.value.get());
        break;
    case ScriptPanel::Boolean:
        editor = _booleanEditor;
        _booleanEditor->setText(label);
        _booleanEditor->setChecked(values.boolean.value.get());
        showLabel = false;
        break;
    case ScriptPanel::Enumeration:
        editor = _enumEditor;
        fillEnumeration();
        break;
    case ScriptPanel::Matrix:
        editor = _matrixButton;
        _matrixButton->setText(label);
        showLabel = false;
        break;
    case ScriptPanel::None:
    case ScriptPanel::Timer:
        alignment = Qt::AlignCenter;
        break;
    }
    // Swaps only on a change of editor: hiding and showing the same one at each update would cost
    // it the keyboard focus. For None and Timer the editor is null and at most the label remains.
    if (editor != _current)
    {
        if (_current)
            _current->hide();
        if (editor)
            editor->show();
        _current = editor;
    }
    _label->setVisible(showLabel && !label.isEmpty());
    // Visible among its siblings, whether or not the widget is on screen yet.
    if (!_label->isHidden())
    {
        _label->setText(label);
        _label->setAlignment(alignment);
    }
    WidgetPanelView::updateView();
}

} // namespace Bench
