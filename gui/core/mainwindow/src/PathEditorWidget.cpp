#include "Bench/PathEditorWidget.h"

#include "Bench/DialogPresenter.h"
#include "Bench/Helpers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace Bench
{

PathEditorWidget::PathEditorWidget(QWidget* parent)
    : QWidget(parent), _edit(new QLineEdit(this)), _browse(new QPushButton("...", this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_edit);
    layout->addWidget(_browse);
    _browse->setFixedWidth(25);
    // The line edit takes the keys while the widget edits an item.
    setFocusProxy(_edit);
    connect(_browse, &QPushButton::clicked, this, &PathEditorWidget::onBrowse);
}

PathEditorWidget::~PathEditorWidget() = default;

QString PathEditorWidget::getPath() const
{
    // An empty text stays empty so that the list can drop the entry.
    const QString text = _edit->text();
    return text.isEmpty() ? text : Helpers::makeAbsolute(text);
}

void PathEditorWidget::setPath(const QString& path)
{
    _edit->setText(path);
}

void PathEditorWidget::onBrowse()
{
    const QString chosen =
        DialogPresenter::getExistingDirectory(this, tr("Plugin directory"), getPath());
    if (!chosen.isEmpty())
        _edit->setText(Helpers::makeAbsolute(chosen));
}

} // namespace Bench
