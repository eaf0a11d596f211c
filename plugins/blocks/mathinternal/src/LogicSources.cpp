/*
 * Sources of a constant 1 or 0: the constructor fills the 1x1 output once, and each pass just
 * flushes it again, without passing a time.
 */
#include "MathInternal/LogicSources.h"

LogicConstant::LogicConstant(const std::string& name, const std::string& output, bool value)
    : Filter(name, true), _out(output, this)
{
    _out.data() = CvxMatrixXd::Constant(1, 1, value ? 1.0 : 0.0);
}

LogicConstant::~LogicConstant() = default;

void LogicConstant::processData()
{
    _out.flush();
}

FilterTrue::FilterTrue(const std::string& name) : LogicConstant(name, "True", true) {}

FilterFalse::FilterFalse(const std::string& name) : LogicConstant(name, "False", false) {}
