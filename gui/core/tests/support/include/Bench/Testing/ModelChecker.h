// Keeps Qt's item model tester attached to a model while it exists and turns
// every inconsistency the tester finds into a test failure, so that one bad
// signal fails that test instead of ending the whole program. Declare it
// after the model it checks.
#pragma once

#include <QAbstractItemModelTester>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace Testing
{

// Every row's display text, depth first, indented by one space per level.
std::vector<std::string> rowTexts(const QAbstractItemModel& model,
                                  const QModelIndex& parent = QModelIndex(),
                                  const std::string& indent = std::string());

class ModelChecker
{
public:
    explicit ModelChecker(QAbstractItemModel* model);
    // Adds a test failure for each report left.
    ~ModelChecker();
    ModelChecker(const ModelChecker&) = delete;
    ModelChecker& operator=(const ModelChecker&) = delete;

    // The tester's reports so far.
    std::vector<std::string> reports;

private:
    std::unique_ptr<QAbstractItemModelTester> _tester;
};

} // namespace Testing
} // namespace Bench
