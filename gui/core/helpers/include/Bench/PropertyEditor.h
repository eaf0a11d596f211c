// The editor of one property in a property view: shows the property's value
// and whether it can be written, and hands the user's edit, as the
// property's text, to whoever commits it; a command's editor asks for the
// command to run. The view decides how a change is made and reports a
// refusal. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QString>
#include <QWidget>

namespace Bench
{

class PropertyElement;

class BENCH_CORE_API PropertyEditor : public QWidget
{
    Q_OBJECT

public:
    PropertyEditor(PropertyElement& property, QWidget* parent);
    ~PropertyEditor() override;

    PropertyElement& getProperty() const { return _property; }
    // Shows the property's writability, and its value unless an edit is in
    // progress.
    void refresh();

signals:
    void edited(const QString& text);
    void executeRequested();

protected:
    // Reads the value into the widgets.
    virtual void showValue() = 0;
    // The whole editor is enabled or not by default.
    virtual void showWritable(bool writable);
    // The user has started an edit not committed yet; none by default.
    virtual bool isEditing() const;
    // Puts widget at the end of the editor's one row, which fills the editor.
    // The wheel changes its value only once it has the focus: before, the
    // wheel scrolls the view that holds the editor.
    void hold(QWidget* widget);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // True while showValue runs, so that the widgets' change signals can tell
    // the user's edits from the editor's own.
    bool isShowing() const { return _showing; }

private:
    PropertyElement& _property;
    bool _showing = false;
};

} // namespace Bench
