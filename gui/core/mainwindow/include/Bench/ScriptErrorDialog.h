// Reports a failed or stopped script: the message and, when the engine gave
// one, the call stack with a read-only view of the selected frame's source
// and a button that opens the frame's file in an external editor. Only its
// buttons and the window's close button end it. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QDialog>

#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;

namespace QtUtil
{
class TextEditorWidget;
}

namespace Util
{
namespace Scripting
{
class ScriptTrace;
}
} // namespace Util

namespace Bench
{

class BENCH_CORE_API ScriptErrorDialog : public QDialog
{
    Q_OBJECT

public:
    // Data of a call-stack item; the last three only for a frame with source and a line.
    static constexpr int TextRole = Qt::UserRole + 1;
    static constexpr int LineRole = Qt::UserRole + 2;
    static constexpr int FileRole = Qt::UserRole + 3; // also needs a file path
    static constexpr int SourceRole = Qt::UserRole + 4;

    explicit ScriptErrorDialog(QWidget* parent = nullptr);
    ~ScriptErrorDialog() override;

    void setMessage(const QString& message);
    void setContinueButton(bool visible);
    // Frames innermost first.
    void setCallStack(const QString& language,
                      const std::vector<Util::Scripting::ScriptTrace>& stack);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    QListWidgetItem* createListItem(int index, const Util::Scripting::ScriptTrace& frame);
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onCurrentRowChanged(int iRow);
    void onEditTriggered();

private:
    QLabel* _pMessageLabel;
    QPushButton* _pContinueButton;
    QListWidget* _pCallStackList;
    QtUtil::TextEditorWidget* _pSourceView;
    QSplitter* _pSplitter;
    QWidget* _pCallStackPanel;
    QPushButton* _pEditButton;
};

} // namespace Bench
