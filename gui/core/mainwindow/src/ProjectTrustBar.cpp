/*
 * Asks the user whether the code in a project may run, either as a bar in the window or as a modal
 * question. Both take their wording from textFor(). The bar reports consent with trustRequested(),
 * and ask() returns it; neither runs anything itself.
 */
#include "Bench/ProjectTrustBar.h"
#include "Bench/DialogPresenter.h"
#include "Bench/ProjectCode.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace Bench
{

ProjectTrustBar::ProjectTrustBar(QWidget* parent) : QToolBar(parent), _label(new QLabel(this))
{
    // The style sheet below selects the bar by this name, so the two have to change together.
    setObjectName("ProjectTrustBar");
    setWindowTitle(tr("Project trust"));
    setMovable(false);
    setFloatable(false);
    // Not a tool bar the user shows or hides from the menus.
    toggleViewAction()->setVisible(false);
    setStyleSheet("QToolBar#ProjectTrustBar { background: #fff3c4; border-bottom: 1px solid "
                  "#d9b84a; padding: 4px; }");

    auto* content = new QWidget(this);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(6, 2, 6, 2);
    _label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(_label, 1);
    auto* trust = new QPushButton(tr("Trust and run"), content);
    trust->setObjectName("TrustAndRun");
    auto* keep = new QPushButton(tr("Keep disabled"), content);
    keep->setObjectName("KeepDisabled");
    layout->addWidget(trust);
    layout->addWidget(keep);
    addWidget(content);

    connect(trust, &QPushButton::clicked, this,
            [this]
            {
                // Hidden before the signal, so that a receiver which shows the bar again is not
                // undone on return.
                hide();
                emit trustRequested();
            });
    // Refusing only hides the bar; no signal tells the owner about it.
    connect(keep, &QPushButton::clicked, this, &QWidget::hide);
}

// Builds the text as one line: what the project holds and, when files changed, ". " and their
// list. showFor() relies on that two-character separator.
QString ProjectTrustBar::textFor(const ProjectCode& code, const QStringList& changed)
{
    // Asked before the firmware tools run on a project without code.
    if (code.isEmpty() && changed.isEmpty())
        return tr("This project comes from elsewhere: its firmware build runs tools on the "
                  "folders and files it names, with your rights");
    const bool one = code.getCount() == 1;
    const QString holds = (one ? tr("This project holds %1: it runs with your rights")
                               : tr("This project holds %1: they run with your rights"))
                              .arg(code.describe());
    if (changed.isEmpty())
        return holds;
    // A source folder may hold many files: the bar stays one readable line.
    const int shown = 3;
    // Five changed files a to e give "a, b, c and 2 more"; with three or fewer, all are listed.
    QString files = QStringList(changed.mid(0, shown)).join(", ");
    if (changed.size() > shown)
        files += " " + tr("and %1 more").arg(changed.size() - shown);
    return holds + ". " + tr("Changed since you trusted it: %1").arg(files);
}

// Returns true only for an explicit Yes.
bool ProjectTrustBar::ask(QWidget* parent, const ProjectCode& code, const QStringList& changed)
{
    QMessageBox box(QMessageBox::Warning, tr("Project trust"), textFor(code, changed),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // The buttons keep their standard codes under the new labels, so the result can still be
    // compared with Yes.
    box.button(QMessageBox::Yes)->setText(tr("Trust and run"));
    box.button(QMessageBox::No)->setText(tr("Keep disabled"));
    // Pressing Enter without reading must not grant trust.
    box.setDefaultButton(QMessageBox::No);
    return DialogPresenter::current().exec(box) == QMessageBox::Yes;
}

void ProjectTrustBar::showFor(const ProjectCode& code, const QStringList& changed)
{
    // The changed files on a line of their own, where their long paths fit.
    const QString text = textFor(code, changed);
    // For a project with code, text starts with holds, and the 2 skips the ". " after it. The rest
    // then begins at "Changed since" and goes on the second line, while the tool tip keeps the
    // single line.
    const QString holds = textFor(code);
    _label->setText(changed.isEmpty() ? text : holds + ".\n" + text.mid(holds.size() + 2));
    _label->setToolTip(text);
    show();
}

// Undoes the line break that showFor() puts into the label.
QString ProjectTrustBar::getText() const
{
    return _label->text().replace(".\n", ". ");
}

} // namespace Bench
