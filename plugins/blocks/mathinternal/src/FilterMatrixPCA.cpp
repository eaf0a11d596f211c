/*
 * Feeds the input matrix to a PCA object and copies its five results to the output pins. They are
 * flushed together with the input's time, so a reader can match them.
 */
#include "MathInternal/FilterMatrixPCA.h"

FilterMatrixPCA::FilterMatrixPCA(const std::string& name)
    : Filter(name, true), _in("input matrix", this),
      _components("principal components matrix", this),
      _coordinates("new coordinates matrix", this), _variances("variances by axis", this),
      _percentages("axis part in the total variance in pourcent", this),
      _cumulative("cumulative percentages of variance", this), _pca(std::make_unique<PCA>())
{
}

FilterMatrixPCA::~FilterMatrixPCA() = default;

void FilterMatrixPCA::processData()
{
    if (!_in.updateData())
        return;
    const CvxMatrixXd& in = _in.data(true);
    // The size test runs first, so compute never gets an empty matrix; if compute returns false,
    // no pin is written or flushed.
    if (in.size() < 1 || !_pca->compute(in))
        return;
    _components.setData(_pca->getPrincipalComponents());
    _coordinates.setData(_pca->getNewCoordinates());
    _variances.setData(_pca->getVariancesByAxis());
    _percentages.setData(_pca->getVariancePercentages());
    _cumulative.setData(_pca->getCumulativePercentages());
    const double time = _in.getWhen();
    _components.flush(time);
    _coordinates.flush(time);
    _variances.flush(time);
    _percentages.flush(time);
    _cumulative.flush(time);
}
