// The Script panel's widget view: its Label and the one editor its Type asks
// for. Every user edit sets the panel's Value and then runs the script once.
// "updating" keeps the view's own editor changes from echoing back. GUI
// thread only.
#pragma once

#include "Bench/WidgetPanelView.h"

#include <QObject>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Bench
{

class ScriptPanel;
class ScriptWidget;

class ScriptWidgetPanelView : public QObject, public WidgetPanelView
{
    Q_OBJECT

public:
    ScriptWidgetPanelView(ScriptPanel* panel, QWidget* parent);
    ~ScriptWidgetPanelView() override;

    QWidget* getWidget() const override;
    QWidget* getWidget() { return static_cast<const ScriptWidgetPanelView*>(this)->getWidget(); }

public slots:
    void onRunClicked();
    void onStringValueChanged();
    void onDoubleValueChanged();
    void onIntegerValueChanged();
    void onBooleanValueChanged();
    void onEnumChanged();
    void onMatrixChanged();

protected:
    void updateView() override;

private:
    // Sets the value, then runs the script; a failure shows one "Error" box.
    void edit(const std::function<void()>& setValue);
    void fillEnumeration();

    ScriptPanel* _panel;   // not owned
    ScriptWidget* _widget; // owned
    QLabel* _label;
    QPushButton* _runButton;
    QLineEdit* _stringEditor;
    QLineEdit* _doubleEditor;
    QSpinBox* _integerEditor;
    QCheckBox* _booleanEditor;
    QComboBox* _enumEditor;
    QPushButton* _matrixButton;
    QWidget* _current = nullptr;
    bool updating = false;
};

} // namespace Bench
