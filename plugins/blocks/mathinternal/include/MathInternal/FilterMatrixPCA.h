// Principal component analysis of each input matrix, sent as five results:
// components, new coordinates, variances, their percentages and running sums.
#pragma once

#include "MathInternal/PCA.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <memory>
#include <string>

class FilterMatrixPCA : public Weft::Core::Filter
{
public:
    explicit FilterMatrixPCA(const std::string& name);
    ~FilterMatrixPCA() override;

    WEFT_BLOCK_TYPE(FilterMatrixPCA)
    void processData() override;

private:
    Weft::Core::InputPin<CvxMatrixXd> _in;
    Weft::Core::OutputPin<CvxMatrixXd> _components;
    Weft::Core::OutputPin<CvxMatrixXd> _coordinates;
    Weft::Core::OutputPin<CvxMatrixXd> _variances;
    Weft::Core::OutputPin<CvxMatrixXd> _percentages;
    Weft::Core::OutputPin<CvxMatrixXd> _cumulative;
    std::unique_ptr<PCA> _pca;
};
