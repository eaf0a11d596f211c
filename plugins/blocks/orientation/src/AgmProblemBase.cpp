/*
 * Adapts AgmModel::propagate to the problem's transition callback, lending it member scratch
 * buffers that each call overwrites, so concurrent calls must not share an instance.
 */
#include "Orientation/AgmProblemBase.h"

AgmProblemBase::AgmProblemBase() : _work(makeVector(4)), _transitionMatrix(4, 4) {}

int AgmProblemBase::transition(double* x, int, int order, double** F, double**, int, double** u)
{
    AgmModel::propagate(x, order, F, u, _transitionMatrix.get(), _work.get());
    return 0;
}
