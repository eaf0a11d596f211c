// Blocks that evaluate and post-process a classifier running in a flow.
// Class identifiers and row indices arrive as doubles and are truncated
// toward zero; they are range-checked as doubles first, so that NaN or a
// huge value is refused rather than converted.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

// Accumulates the confusion matrix of "IDestimation" against "IDtruth"; a
// negative estimation is a rejection. The output pins' held values are the
// accumulators.
class FilterConfusionMatrix : public Weft::Core::Filter
{
public:
    explicit FilterConfusionMatrix(const std::string& name);
    WEFT_BLOCK_TYPE(FilterConfusionMatrix)
    void processData() override;

private:
    using Output = Weft::Core::OutputPin<CvxMatrixXd>;

    void count(int truth, double estimation);
    void updateStatistics();
    void emitAll(double time);
    // Sizes and zeroes the outputs for n classes; nothing changes if that fails.
    void resize(int n);
    void onReset();
    void onNumberOfClasses();
    void onWrite();

    Weft::Core::InputPin<CvxMatrixXd> _truth;
    Weft::Core::InputPin<CvxMatrixXd> _estimation;
    Output _absolute;
    Output _relative;
    Output _realisations;
    Output _absoluteRejections;
    Output _relativeRejections;
    Output _goodDetectionRate;
    Output _statistics;
    Output _contingency;
    Weft::Core::CommandProperty _reset;
    Weft::Core::ValueProperty<unsigned int> _numberOfClasses;
    Weft::Core::FileNameProperty _absolutePath;
    Weft::Core::FileNameProperty _relativePath;
    Weft::Core::CommandProperty _write;
    int _n = 1;
};

// The most frequent value of a column of votes, the first to occur among
// equally frequent ones, and its share of the votes.
class FilterMajoritaryVote : public Weft::Core::Filter
{
public:
    explicit FilterMajoritaryVote(const std::string& name);
    WEFT_BLOCK_TYPE(FilterMajoritaryVote)
    void processData() override;

private:
    Weft::Core::InputPin<CvxMatrixXd> _votes;
    Weft::Core::OutputPin<CvxMatrixXd> _value;
    Weft::Core::OutputPin<CvxMatrixXd> _proportion;
};

// Rows of "LUT" chosen by a column of row indices.
class FilterLUT : public Weft::Core::Filter
{
public:
    explicit FilterLUT(const std::string& name);
    WEFT_BLOCK_TYPE(FilterLUT)
    void processData() override;

private:
    Weft::Core::InputPin<CvxMatrixXd> _selection;
    Weft::Core::InputPin<CvxMatrixXd> _table;
    Weft::Core::OutputPin<CvxMatrixXd> _selected;
};
