/*
 * Turns incoming matrices into classification results: running confusion counts with statistics
 * derived from them, the most frequent vote of a column, and rows picked from a table. A
 * processData returns without sending when its inputs are not ready or have the wrong shape. The
 * confusion filter keeps its counts in the output matrices themselves, so count has to run before
 * updateStatistics, which reads them, and emitAll comes last. Its resize changes those matrices
 * and _n together, and the indexing elsewhere relies on the two agreeing.
 */
#include "Classification/ClassificationBlocks.h"
#include "Weft/Blocks/BlockLog.h"

#include "ConfusionMatrixFiles.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>

#include <climits>
#include <cmath>
#include <new>
#include <utility>

using Weft::Core::AbstractProperty;

namespace
{

// The single element of a 1x1 (or other one-element) value, or nothing.
bool singleElement(const CvxMatrixXd& value, double& element)
{
    // Tested first, because an empty matrix has no element 0 to read.
    if (value.size() != 1)
        return false;
    element = value(0);
    return true;
}

// Gives 0 for an empty denominator, so a class without samples gets a plain number instead of the
// NaN of 0/0.
double ratio(double numerator, double denominator)
{
    return denominator > 0 ? numerator / denominator : 0.0;
}

} // namespace

FilterConfusionMatrix::FilterConfusionMatrix(const std::string& name)
    : Filter(name, true), _truth("IDtruth", this), _estimation("IDestimation", this),
      _absolute("AbsoluteConfusionMatrix", this), _relative("RelativeConfusionMatrix", this),
      _realisations("RealisationsPerClass", this), _absoluteRejections("AbsoluteRejections", this),
      _relativeRejections("RelativeRejections", this),
      _goodDetectionRate("GoodDetectionRate", this), _statistics("Statistics", this),
      _contingency("ContingencyPerClass", this), _reset("Reset", &properties()),
      _numberOfClasses("NumberOfClasses", &properties()),
      _absolutePath("FilepathAbsConfMat", &properties()),
      _relativePath("FilepathRelConfMat", &properties()),
      _write("WriteConfusionMatrices", &properties())
{
    // Set before the callbacks are attached, so it cannot run onNumberOfClasses while the matrices
    // have no size yet.
    _numberOfClasses.set(1);
    const std::string folder = Poco::Path::current();
    for (auto* path : {&_absolutePath, &_relativePath})
    {
        path->setFilter("*");
        path->setExpandVariables(true);
    }
    _absolutePath.set(folder + "abs.txt");
    _relativePath.set(folder + "rel.txt");
    _reset.setCallback(AbstractProperty::ChangeCallback(this, &FilterConfusionMatrix::onReset));
    _numberOfClasses.setCallback(
        AbstractProperty::ChangeCallback(this, &FilterConfusionMatrix::onNumberOfClasses));
    _write.setCallback(AbstractProperty::ChangeCallback(this, &FilterConfusionMatrix::onWrite));
    // Gives the matrices their shape for _n classes; count and updateStatistics write by index and
    // never resize.
    onReset();
}

// Handles one pair of truth and estimation. Whatever fails a check returns before count, so a
// dropped pair changes no total and sends nothing.
void FilterConfusionMatrix::processData()
{
    if (!_estimation.updateData() || !_truth.updateData())
        return;
    const CvxMatrixXd& truthValue = _truth.data(true);
    const CvxMatrixXd& estimationValue = _estimation.data(true);
    double truth = 0, estimation = 0;
    if (!singleElement(truthValue, truth) || !singleElement(estimationValue, estimation))
        return;
    // Compared as doubles: NaN fails every test and is not counted.
    const double t = std::trunc(truth);
    // Truncation goes toward zero: -0.5 becomes class 0, while -1.5 becomes -1, a rejection.
    const double e = std::trunc(estimation);
    // The truth needs both bounds, the estimation only the upper one, since a negative estimation
    // is a valid rejection. The checks also have to precede the casts to int, which are undefined
    // for values such as 1e300.
    if (!(t >= 0 && t <= _n - 1) || !(e <= _n - 1))
        return;
    // The estimation stays a double here: a rejection may be far below any int, and count casts it
    // only once it is known to be a class.
    count(static_cast<int>(t), e);
    updateStatistics();
    // The results carry the time of the estimation, even if the truth came later.
    emitAll(_estimation.getWhen());
}

// Adds one sample and refreshes just the quotients it affects: row t of the relative values, and
// the overall rate. Needs 0 <= t < _n and e < _n.
void FilterConfusionMatrix::count(int t, double e)
{
    CvxMatrixXd& a = _absolute.data();
    CvxMatrixXd& rejections = _absoluteRejections.data();
    CvxMatrixXd& realisations = _realisations.data();
    if (e < 0)
        rejections(t, 0) += 1;
    else
        a(t, static_cast<int>(e)) += 1;
    // Raised before the divisions below, so their divisor is at least 1. It counts rejections too:
    // with one hit and one rejection, the relative row holds 0.5 and the relative rejection is
    // 0.5.
    realisations(t, 0) += 1;
    _relative.data().row(t) = a.row(t) / realisations(t, 0);
    _relativeRejections.data()(t, 0) = rejections(t, 0) / realisations(t, 0);
    // Rejections weigh on this rate through the sum: two hits in four samples, one of them
    // rejected, give 0.5.
    _goodDetectionRate.data()(0, 0) = a.trace() / realisations.sum();
}

// Treats each class in turn as "this class against the rest" and recomputes its row from the
// counts. Rejections are not part of the matrix, so they do not enter these figures.
void FilterConfusionMatrix::updateStatistics()
{
    const CvxMatrixXd& a = _absolute.data();
    const double total = a.sum();
    for (int i = 0; i < _n; ++i)
    {
        const double tp = a(i, i);
        const double fn = a.row(i).sum() - tp;
        const double fp = a.col(i).sum() - tp;
        // What is left of the total. For the rows {1,1,0}, {0,1,0}, {0,0,0}, class 0 has tp 1, fn
        // 1, fp 0 and so tn = 3 - 1 - 1 - 0 = 1.
        const double tn = total - tp - fn - fp;
        const double ppv = ratio(tp, tp + fp);
        const double npv = ratio(tn, tn + fn);
        const double tpr = ratio(tp, tp + fn);
        const double tnr = ratio(tn, tn + fp);
        const double acc = ratio(tp + tn, tp + fp + fn + tn);
        const double f1 = ratio(2 * tpr * ppv, ppv + tpr);
        double mcc = 0.0;
        // If one of the four sums is zero the root is zero as well, and the quotient would be NaN;
        // the coefficient then stays 0.
        if (tn + fp > 0 && tn + fn > 0 && tp + fp > 0 && tp + fn > 0)
            mcc = (tp * tn - fp * fn) / std::sqrt((tn + fp) * (tn + fn) * (tp + fp) * (tp + fn));
        // The column order is what receivers index by. Columns 4 and 5 are complements, so a class
        // with no counted samples has recall 0 but 1 in column 5.
        _statistics.data().row(i) << ppv, npv, tpr, tnr, 1 - npv, 1 - tpr, acc, f1, mcc;
        _contingency.data().row(i) << tp, fn, tn, fp;
    }
}

void FilterConfusionMatrix::emitAll(double time)
{
    for (Output* out : {&_absolute, &_relative, &_absoluteRejections, &_relativeRejections,
                        &_realisations, &_goodDetectionRate, &_contingency, &_statistics})
        out->flush(time);
}

// Replaces the matrices by zeroed ones for n classes. The new ones are built first and swapped in
// afterwards, so an exception while building them leaves the old counts and _n in place.
void FilterConfusionMatrix::resize(int n)
{
    // The largest output must stay within a signed int of elements.
    const long long count = static_cast<long long>(n) * std::max(n, 9);
    // Below 9 classes the n x 9 statistics are the largest, above that the n x n matrices. The
    // product is formed in long long, as it could overflow an int; 46340 classes pass, 46341 do
    // not.
    if (count > INT_MAX)
        throw std::bad_alloc();
    CvxMatrixXd square = CvxMatrixXd::Zero(n, n);
    CvxMatrixXd relative = CvxMatrixXd::Zero(n, n);
    CvxMatrixXd columns[3] = {CvxMatrixXd::Zero(n, 1), CvxMatrixXd::Zero(n, 1),
                              CvxMatrixXd::Zero(n, 1)};
    CvxMatrixXd statistics = CvxMatrixXd::Zero(n, 9);
    CvxMatrixXd contingency = CvxMatrixXd::Zero(n, 4);
    // Nothing below allocates.
    _absolute.data().swap(square);
    _relative.data().swap(relative);
    _absoluteRejections.data().swap(columns[0]);
    _relativeRejections.data().swap(columns[1]);
    _realisations.data().swap(columns[2]);
    _statistics.data().swap(statistics);
    _contingency.data().swap(contingency);
    _goodDetectionRate.data().setZero(1, 1);
    _n = n;
}

// Resizing to the same count is what zeroes the matrices; the zeros are sent at once.
void FilterConfusionMatrix::onReset()
{
    resize(_n);
    emitAll(_estimation.getWhen());
}

// Runs after the property has taken its new value, so a refused value has to be written back from
// _n. The early return for an equal count also ends any nested call that writing back may cause.
void FilterConfusionMatrix::onNumberOfClasses()
{
    const unsigned int wanted = _numberOfClasses.get();
    // Setting the current count again keeps the samples counted so far.
    if (wanted == static_cast<unsigned int>(_n))
        return;
    if (wanted == 0)
    {
        _numberOfClasses.set(static_cast<unsigned int>(_n));
        return;
    }
    try
    {
        // Checked before the cast below, which could turn such a count negative.
        if (wanted > static_cast<unsigned int>(INT_MAX))
            throw Poco::RangeException("NumberOfClasses", "more than 2147483647 classes");
        resize(static_cast<int>(wanted));
    }
    catch (...)
    {
        // Property and matrices must agree again before the caller sees the exception.
        _numberOfClasses.set(static_cast<unsigned int>(_n));
        throw;
    }
    emitAll(_estimation.getWhen());
}

// Writes the current matrices on demand; a returned error text goes to the log under the block's
// name and the flow goes on.
void FilterConfusionMatrix::onWrite()
{
    const std::string absolutePath = _absolutePath.get();
    const std::string relativePath = _relativePath.get();
    const std::string error = Classification::writeBoth(
        absolutePath, Classification::absoluteMatrixText(_absolute.data()), relativePath,
        Classification::relativeMatrixText(_relative.data()));
    if (!error.empty())
        Weft::Blocks::logBlockError(*this, error);
}

FilterMajoritaryVote::FilterMajoritaryVote(const std::string& name)
    : Filter(name, true), _votes("votes", this), _value("majoritaryVal", this),
      _proportion("majoritaryProportion", this)
{
    _value.data().setZero(1, 1);
    _proportion.data().setZero(1, 1);
}

// Counts, for each vote, the equal votes from its own position on. The first occurrence of a value
// sees all of them and later ones fewer, so no value is undercounted. The work grows with the
// square of the number of votes.
void FilterMajoritaryVote::processData()
{
    if (!_votes.updateData())
        return;
    const CvxMatrixXd& votes = _votes.data(true);
    if (votes.cols() != 1 || votes.rows() == 0)
        return;
    const Eigen::Index n = votes.rows();
    Eigen::Index winner = -1, best = 0;
    for (Eigen::Index i = 0; i < n; ++i)
    {
        Eigen::Index count = 0;
        for (Eigen::Index j = i; j < n; ++j)
            count += votes(j, 0) == votes(i, 0) ? 1 : 0;
        // Strictly greater, so the value seen first wins a tie: {2,1,2,1} gives 2 with proportion
        // 0.5.
        if (count > best)
            winner = i, best = count;
    }
    // Only NaN votes: none equals itself, there is no majority.
    if (winner < 0)
        return;
    _value.data().setConstant(1, 1, votes(winner, 0));
    // Divided by the number of rows, NaN votes included: {NaN,4,NaN} gives 1/3.
    _proportion.data().setConstant(1, 1, static_cast<double>(best) / static_cast<double>(n));
    _value.flush();
    _proportion.flush();
}

FilterLUT::FilterLUT(const std::string& name)
    : Filter(name, true), _selection("selectionId", this), _table("LUT", this),
      _selected("selected", this)
{
}

// Output row i is the table row named by selection i. A single index outside the table drops the
// whole selection; a selection without rows sends a matrix without rows.
void FilterLUT::processData()
{
    if (!_selection.updateData() || !_table.updateData())
        return;
    const CvxMatrixXd& selection = _selection.data(true);
    const CvxMatrixXd& table = _table.data(true);
    if (selection.cols() != 1)
        return;
    // Built apart: "selected" changes only when it is sent.
    CvxMatrixXd selected(selection.rows(), table.cols());
    for (Eigen::Index i = 0; i < selection.rows(); ++i)
    {
        const double k = std::trunc(selection(i, 0));
        // Negated so that NaN fails too, and placed before the cast to an index.
        if (!(k >= 0 && k < static_cast<double>(table.rows())))
            return;
        selected.row(i) = table.row(static_cast<Eigen::Index>(k));
    }
    _selected.data().swap(selected);
    _selected.flush();
}
