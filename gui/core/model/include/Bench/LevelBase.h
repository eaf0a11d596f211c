// One kind of row of the element tree model: which elements it lists under a
// parent row, which it accepts or hides, the data and flags of each column,
// the drag data, the order of its rows and how a row is renamed. Levels form
// a tree of their own; a level owns its sub-levels. A level tree is put to
// work by giving its top level a model, which hangs it below the model's
// root level. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <Qt>

#include <functional>

class QMimeData;

namespace Bench
{

class CustomModel;
class ElementBase;

class BENCH_CORE_API LevelBase
{
public:
    // Shows a failure to the user: a title and the failure's text.
    using ErrorReporter = std::function<void(const QString& title, const QString& message)>;

    explicit LevelBase(ElementBase* root = nullptr);
    LevelBase(const LevelBase&) = delete;
    LevelBase& operator=(const LevelBase&) = delete;
    // Deletes the sub-levels; tells neither the parent nor the model.
    virtual ~LevelBase();

    // Only the root element, when one is set.
    virtual bool acceptChild(ElementBase* element) const;
    virtual bool hiddingChild(ElementBase* element) const;
    // The candidates for rows under a row showing parent (which may be null).
    virtual QList<ElementBase*> getElements(ElementBase* parent) const = 0;
    virtual QVariant getData(const ElementBase* element, int column, int role) const = 0;
    virtual bool setData(ElementBase* element, int column, const QVariant& value, int role);
    virtual int getColumnCount() const;
    virtual Qt::ItemFlags getFlags(ElementBase* element, int column) const;
    // New data owned by the caller; null when the row cannot be dragged.
    virtual QMimeData* getMimeData(ElementBase* element) const;
    virtual QStringList getMimeTypes() const;
    // The shown texts, case-insensitively.
    virtual bool lessThan(const ElementBase* a, const ElementBase* b, int column) const;
    // One row per parent row, whatever getElements answers.
    virtual bool isUnique() const;

    LevelBase* getParent() const { return _parent; }
    CustomModel* getModel() const { return _model; }
    ElementBase* getRootElement() const { return _root; }
    const QList<LevelBase*>& getLevels() const { return _levels; }

    void setRootElement(ElementBase* root);
    // Takes ownership and builds the child's rows.
    void addLevel(LevelBase* child);
    // Gives ownership back to the caller.
    void removeLevel(LevelBase* child);
    // A level under another parent leaves that one first.
    void setParent(LevelBase* parent);
    void setParent(CustomModel* model);
    // A top level given a model hangs itself below the model's root level.
    void setModel(CustomModel* model);
    void clear();
    void update();
    void reset();

    // Where renaming failures go; by default a warning message box. Returns
    // the reporter replaced.
    static ErrorReporter setErrorReporter(ErrorReporter reporter);

protected:
    // The element has every bit of type (or is the root element, when set).
    bool acceptType(const ElementBase* element, unsigned type) const;
    // Column 0 with Qt::EditRole renames the element; a failure is reported
    // under title and gives false.
    bool renameElement(ElementBase* element, int column, const QVariant& value, int role,
                       const char* title) const;
    // " (running on <where>)", or empty when the mode says nothing.
    static QString runningModeSuffix(const ElementBase* element);
    static QString tr(const char* text);

private:
    LevelBase* _parent = nullptr;
    CustomModel* _model = nullptr; // not owned
    ElementBase* _root;            // not owned
    QList<LevelBase*> _levels;     // owned
};

// The model's invisible top level; it only holds the top-level levels.
class BENCH_CORE_API RootLevel : public LevelBase
{
public:
    QList<ElementBase*> getElements(ElementBase* parent) const override;
    QVariant getData(const ElementBase* element, int column, int role) const override;
};

} // namespace Bench
