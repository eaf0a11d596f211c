// Rotation matrices relative to a reference: ref^T M ("prefix") or M ref^T
// ("postfix"). Shared by the orientation plug-ins; nothing is checked.
#pragma once

class RelativeAttitudeComputer
{
public:
    virtual ~RelativeAttitudeComputer();

    // ref: nine doubles, row-major; stores its transpose and the order.
    void setReference(const double* ref, bool prefix);
    // Nine doubles in, nine out, row-major; out must not overlap m.
    void compute(const double* m, double* out) const;

private:
    // The transposed reference, row-major.
    double _s[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool _prefix = true;
};
