/*
 * Edits a path as typed text or through a file dialog. Typing sets _edited, and the path is stored
 * once editing ends; a dialog choice is stored at once. Both ways hold _committing while they
 * store Value and run the panel's script, so one cannot start inside the other.
 */
#include "Bench/FileInputWidgetView.h"

#include "Bench/DialogPresenter.h"
#include "Bench/FileInputPanel.h"
#include "Bench/FileInputWidget.h"
#include "Bench/UserInputCommit.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace Bench
{

FileInputWidgetView::FileInputWidgetView(FileInputPanel* panel, QWidget* parent)
    : WidgetPanelView(panel), _panel(panel), _widget(new FileInputWidget(parent)),
      _button(new QPushButton(QStringLiteral("..."), _widget)), _edit(new QLineEdit(_widget))
{
    _edit->setWindowFlags(_edit->windowFlags() | Qt::BypassGraphicsProxyWidget);
    connect(_button, &QPushButton::clicked, this, &FileInputWidgetView::onBrowseClicked);
    // textEdited is not emitted for setText(), so a refresh does not count as typing.
    connect(_edit, &QLineEdit::textEdited, this, &FileInputWidgetView::onPathChanged);
    connect(_edit, &QLineEdit::editingFinished, this, &FileInputWidgetView::onEditFinished);
    _widget->setMinimumSize(1, 1);
}

FileInputWidgetView::~FileInputWidgetView()
{
    delete _widget;
}

QWidget* FileInputWidgetView::getWidget() const
{
    return _widget;
}

void FileInputWidgetView::updateView()
{
    _edit->setText(QString::fromStdString(_panel->value().get()));
    WidgetPanelView::updateView();
}

void FileInputWidgetView::resizeView()
{
    const QSize size = _panel->getSize();
    // The button keeps its hinted width plus 10 and the edit gets the rest: with a hint of 30 in a
    // panel 100 wide, 40 for the button and 60 for the edit.
    const int button = _button->sizeHint().width() + 10;
    _button->setGeometry(size.width() - button, 0, button, size.height());
    _edit->setGeometry(0, 0, size.width() - button, size.height());
    _widget->resize(size);
}

void FileInputWidgetView::onPathChanged(const QString&)
{
    _edited = true;
}

void FileInputWidgetView::onEditFinished()
{
    if (!_edited)
        return;
    // Cleared before the commit, so a further editingFinished during it has nothing to store.
    _edited = false;
    const std::string path = _edit->text().toStdString();
    UserInputCommit::commit(_committing, *_panel, [this, &path] { _panel->value().set(path); });
}

void FileInputWidgetView::onBrowseClicked()
{
    // The guard covers the open dialog as well as the store. Inside it the script is started with
    // runScript(), because commit() would find the guard raised and do nothing.
    UserInputCommit::guarded(
        _committing,
        [this]
        {
            const QString current = QString::fromStdString(_panel->value().get());
            const QString start = QFile::exists(current) ? current : QString();
            const QString filter = QString::fromStdString(_panel->filter());
            QString path;
            if (_panel->folder())
                path =
                    DialogPresenter::getExistingDirectory(nullptr, tr("Select a directory"), start);
            else if (_panel->openMode() == FileInputPanel::Save)
                path = DialogPresenter::getSaveFileName(nullptr, tr("Select a file to save"), start,
                                                        filter);
            else
                path = DialogPresenter::getOpenFileName(nullptr, tr("Select a file to load"), start,
                                                        filter);
            // A cancelled dialog returns an empty path: Value stays and the script does not run.
            if (path.isEmpty())
                return;
            if (_panel->relativePath())
                path = QDir().relativeFilePath(path);
            _panel->value().set(path.toStdString());
            UserInputCommit::runScript(*_panel);
        });
}

} // namespace Bench
