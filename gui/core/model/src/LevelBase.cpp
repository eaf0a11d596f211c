/*
 * Keeps the tree of levels that tells a model which elements to show, and supplies defaults that
 * derived levels override. A level owns its children and shares one model with them: setModel()
 * passes the model down, and structural changes end by asking that model to reset the level
 * concerned. Without a model the tree can still be built, and the resets are skipped. Failed
 * renames go to one error reporter common to all levels.
 */
#include "Bench/LevelBase.h"

#include "Bench/CustomModel.h"
#include "Bench/DialogPresenter.h"
#include "Bench/ElementBase.h"
#include "Bench/ElementNames.h"

#include "Util/System/ExceptionText.h"

#include <QCoreApplication>

#include <exception>
#include <utility>

namespace Bench
{

namespace
{

void showWarning(const QString& title, const QString& message)
{
    DialogPresenter::warning(nullptr, title, message, QMessageBox::Ok);
}

// One reporter for the whole process; it shows a warning dialog until setErrorReporter() replaces
// it.
LevelBase::ErrorReporter& errorReporter()
{
    static LevelBase::ErrorReporter reporter = showWarning;
    return reporter;
}

// A Poco exception's display text, a standard one's what(), else "Unknown error".
QString failureText(std::exception_ptr failure)
{
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const std::exception&)
    {
        return QString::fromStdString(Util::System::describeException(failure));
    }
    catch (...)
    {
        return QStringLiteral("Unknown error");
    }
}

} // namespace

LevelBase::LevelBase(ElementBase* root) : _root(root) {}

// Children are deleted with their parent. The destructor does not take a level out of its own
// parent's list, so call removeLevel() before deleting a child on its own.
LevelBase::~LevelBase()
{
    qDeleteAll(_levels);
}

bool LevelBase::acceptChild(ElementBase* element) const
{
    return _root && element == _root;
}

bool LevelBase::hiddingChild(ElementBase*) const
{
    return false;
}

bool LevelBase::setData(ElementBase*, int, const QVariant&, int)
{
    return false;
}

int LevelBase::getColumnCount() const
{
    return 1;
}

Qt::ItemFlags LevelBase::getFlags(ElementBase*, int) const
{
    return Qt::ItemIsEnabled;
}

QMimeData* LevelBase::getMimeData(ElementBase*) const
{
    return nullptr;
}

QStringList LevelBase::getMimeTypes() const
{
    return QStringList();
}

// Names that differ only in case compare as equal: neither sorts before the other.
bool LevelBase::lessThan(const ElementBase* a, const ElementBase* b, int column) const
{
    return QString::compare(getData(a, column, Qt::DisplayRole).toString(),
                            getData(b, column, Qt::DisplayRole).toString(),
                            Qt::CaseInsensitive) < 0;
}

bool LevelBase::isUnique() const
{
    return _root != nullptr;
}

void LevelBase::setRootElement(ElementBase* root)
{
    if (root == _root)
        return;
    _root = root;
    if (_model)
        _model->resetLevel(this);
}

// Takes ownership of a level that has no parent yet; setParent() is the way to move one, as it
// also leaves the old parent's list.
void LevelBase::addLevel(LevelBase* child)
{
    _levels.append(child);
    // Must precede setModel(), which would hang a level without a parent under the model's root.
    child->_parent = this;
    child->setModel(_model);
    if (child->_model)
        child->_model->resetLevel(child);
}

// Hands the child back to the caller, who must delete it or add it elsewhere. The parent is reset,
// because the child no longer has a model to ask.
void LevelBase::removeLevel(LevelBase* child)
{
    _levels.removeAll(child);
    child->_parent = nullptr;
    child->setModel(nullptr);
    if (_model)
        _model->resetLevel(this);
}

void LevelBase::setParent(LevelBase* parent)
{
    if (parent == _parent)
        return;
    if (_parent)
    {
        LevelBase* old = _parent;
        // Unhooked before the old model is reset, so the reset no longer finds this level there.
        old->_levels.removeAll(this);
        _parent = nullptr;
        setModel(nullptr);
        if (old->_model)
            old->_model->resetLevel(old);
    }
    if (!parent)
        return;
    parent->_levels.append(this);
    _parent = parent;
    setModel(parent->_model);
    if (_model)
        _model->resetLevel(this);
}

void LevelBase::setParent(CustomModel* model)
{
    setModel(model);
}

void LevelBase::setModel(CustomModel* model)
{
    if (model == _model)
        return;
    _model = model;
    for (LevelBase* level : qAsConst(_levels))
        level->setModel(model);
    // A level given a model directly, without a parent, becomes a child of the model's root level,
    // which then owns it. The root itself is exempt, or it would become its own child.
    if (!_parent && _model && _model->getRootLevel() != this)
    {
        LevelBase* root = _model->getRootLevel();
        root->_levels.append(this);
        _parent = root;
        _model->resetLevel(this);
    }
}

void LevelBase::clear()
{
    // Out of the list first: the rows of the levels go with the reset below.
    const QList<LevelBase*> levels = std::exchange(_levels, QList<LevelBase*>());
    qDeleteAll(levels);
    if (_model)
        _model->resetLevel(this);
}

void LevelBase::update()
{
    if (_model)
        _model->updateLevel(this);
}

void LevelBase::reset()
{
    if (_model)
        _model->resetLevel(this);
}

// Returns the previous reporter so that a caller can put it back later. An empty one silences
// rename failures.
LevelBase::ErrorReporter LevelBase::setErrorReporter(ErrorReporter reporter)
{
    return std::exchange(errorReporter(), std::move(reporter));
}

bool LevelBase::acceptType(const ElementBase* element, unsigned type) const
{
    // With a root set the type is ignored: just that one element passes.
    if (_root)
        return element == _root;
    return element && element->is(type);
}

// Only an edit of column 0 is tried. An exception from the element, such as for a refused name, is
// turned into a report and a false result, so it does not travel on into the view.
bool LevelBase::renameElement(ElementBase* element, int column, const QVariant& value, int role,
                              const char* title) const
{
    if (!element || column != 0 || role != Qt::EditRole)
        return false;
    try
    {
        element->setElementName(value.toString());
        return true;
    }
    catch (...)
    {
        const QString message = failureText(std::current_exception());
        if (errorReporter())
            errorReporter()(tr(title), message);
        return false;
    }
}

QString LevelBase::runningModeSuffix(const ElementBase* element)
{
    const RunningMode mode = element->getRunningMode();
    if (mode == UnknownRunningMode || mode == MixedRunningMode)
        return QString();
    return tr(" (running on %1)").arg(tr(ElementHelpers::runningModeToString(mode)));
}

QString LevelBase::tr(const char* text)
{
    return QCoreApplication::translate("Bench::LevelBase", text);
}

QList<ElementBase*> RootLevel::getElements(ElementBase*) const
{
    return QList<ElementBase*>();
}

QVariant RootLevel::getData(const ElementBase*, int, int) const
{
    return QVariant();
}

} // namespace Bench
