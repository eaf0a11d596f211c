/*
 * Asks the user for a new element name and applies it, returning true only once setElementName has
 * been called.
 */
#include "Bench/ElementRename.h"

#include "Bench/DialogPresenter.h"
#include "Bench/ElementBase.h"
#include "Bench/ElementNames.h"

namespace Bench
{
namespace ElementHelpers
{

bool showRenameDialog(QWidget* parent, ElementBase* element)
{
    if (!element || !element->isRenamable())
        return false;
    const QString kind = QString::fromUtf8(typeToString(element));
    QString title = kind + " renaming";
    if (!title.isEmpty())
        title[0] = title[0].toUpper();
    const QString current = element->getElementName();
    // The two-argument arg() fills both places in one pass, so a name containing %1 is shown as it
    // is.
    const QString answer = DialogPresenter::getText(
        parent, title, QString("Write the new name of %1 '%2'").arg(kind, current),
        QLineEdit::Normal, current);
    // An empty or unchanged answer leaves the element untouched.
    if (answer.isEmpty() || answer == current)
        return false;
    element->setElementName(answer);
    return true;
}

} // namespace ElementHelpers
} // namespace Bench
