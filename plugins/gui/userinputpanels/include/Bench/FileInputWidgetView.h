// The file panel's view: a line edit for the path and a "..." button at the right edge that opens a
// file or folder dialog. A typed path is committed when editing ends.
#pragma once

#include "Bench/WidgetPanelView.h"

#include <QObject>

class QLineEdit;
class QPushButton;

namespace Bench
{

class FileInputPanel;
class FileInputWidget;

class FileInputWidgetView : public QObject, public WidgetPanelView
{
    Q_OBJECT

public:
    FileInputWidgetView(FileInputPanel* panel, QWidget* parent);
    ~FileInputWidgetView() override;

    QWidget* getWidget() const override;
    QWidget* getWidget() { return static_cast<const FileInputWidgetView*>(this)->getWidget(); }

public slots:
    void onBrowseClicked();
    void onPathChanged(const QString& text);
    void onEditFinished();

protected:
    void updateView() override;
    void resizeView() override;

private:
    FileInputPanel* _panel;   // not owned
    FileInputWidget* _widget; // owned
    QPushButton* _button;
    QLineEdit* _edit;
    bool _edited = false; // the user typed since the last commit
    bool _committing = false;
};

} // namespace Bench
