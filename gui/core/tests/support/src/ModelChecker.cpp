/*
 * Turns the complaints of Qt's item model tester into test failures: while a ModelChecker lives, a
 * message handler copies them into its reports, and its destructor raises one failure for each.
 * The handler serves the whole process, so the first checker installs it and the last one restores
 * the handler before it. rowTexts() stands apart and writes a model's rows as indented text.
 */
#include "Bench/Testing/ModelChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace Bench
{
namespace Testing
{

namespace
{

// The checkers alive, innermost last; the handler is ours while any exists.
std::vector<ModelChecker*> checkers;
QtMessageHandler previousHandler = nullptr;

// A report cannot tell which model it is about: every live checker gets it.
void collectReport(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (context.category && std::strcmp(context.category, "qt.modeltest") == 0)
        for (ModelChecker* checker : checkers)
            checker->reports.push_back(text.toStdString());
    previousHandler(type, context, text);
}

} // namespace

// Goes depth first through column 0, with one more space for each level: a row "a" with a child
// "b" gives "a" and " b".
std::vector<std::string> rowTexts(const QAbstractItemModel& model, const QModelIndex& parent,
                                  const std::string& indent)
{
    std::vector<std::string> out;
    for (int row = 0; row < model.rowCount(parent); ++row)
    {
        const QModelIndex index = model.index(row, 0, parent);
        out.push_back(indent + model.data(index).toString().toStdString());
        for (const std::string& below : rowTexts(model, index, indent + " "))
            out.push_back(below);
    }
    return out;
}

ModelChecker::ModelChecker(QAbstractItemModel* model)
{
    if (checkers.empty())
        previousHandler = qInstallMessageHandler(collectReport);
    checkers.push_back(this);
    // Created once the handler is in place and this checker is listed, because the tester already
    // checks the model in its constructor.
    _tester = std::make_unique<QAbstractItemModelTester>(
        model, QAbstractItemModelTester::FailureReportingMode::Warning);
}

ModelChecker::~ModelChecker()
{
    _tester.reset();
    checkers.erase(std::find(checkers.begin(), checkers.end(), this));
    if (checkers.empty())
        qInstallMessageHandler(previousHandler);
    // Only what is still in reports fails the test; an entry the test has removed raises nothing.
    for (const std::string& report : reports)
        ADD_FAILURE() << "item model tester: " << report;
}

} // namespace Testing
} // namespace Bench
