/*
 * Three blocks that derive rotation matrices from matrix or quaternion inputs. The first relates a
 * matrix to the latest one on a second input, the second relates it to a sample captured on
 * request, and the third expands a quaternion into its direction cosine matrix. Each returns
 * without output when its main input has nothing new or the wrong shape, and otherwise passes that
 * input's getWhen value on to flush.
 */
#include "Orientation/OrientationUtilityBlocks.h"

#include "Quaternion/QuaternionMath.h"

using Weft::Core::AbstractProperty;

FilterRelativeAttitude::FilterRelativeAttitude(const std::string& name)
    : Filter(name, true), _ref("ref", this), _mat("mat", this), _rel("rel", this),
      _multOrder("multOrder", &properties())
{
    // The order of the choices matters: processData takes index 0 as prefix.
    _multOrder.addChoice("prefix");
    _multOrder.addChoice("postfix");
    _multOrder.set(0);
    _rel.data() = CvxMatrixXd::Zero(3, 3);
}

FilterRelativeAttitude::~FilterRelativeAttitude() = default;

void FilterRelativeAttitude::processData()
{
    if (!_mat.updateData())
        return;
    const CvxMatrixXd& mat = _mat.data(true);
    if (mat.size() != 9)
        return;
    // "ref" is never consumed: its last value stays the reference.
    const bool newReference = _ref.forceUpdateNewData();
    if (_ref.updateData())
    {
        // The stored reference and the multiplication order change only here, so a new multOrder
        // takes effect with the next nine-element reference.
        const CvxMatrixXd& ref = _ref.data(false);
        if (newReference && ref.size() == 9)
            _computer.setReference(ref.data(), _multOrder.get() == 0);
        _computer.compute(mat.data(), _rel.data().data());
    }
    else
    {
        // Without a reference the matrix passes through unchanged.
        _rel.data() = mat;
    }
    _rel.flush(_mat.getWhen());
}

FilterSetReference::FilterSetReference(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this), _set("set", &properties()),
      _clear("clear", &properties())
{
    _set.setCallback(AbstractProperty::ChangeCallback(this, &FilterSetReference::onSet));
    _clear.setCallback(AbstractProperty::ChangeCallback(this, &FilterSetReference::onClear));
}

FilterSetReference::~FilterSetReference() = default;

void FilterSetReference::onSet()
{
    _passThrough = false;
    _capturePending = true;
}

void FilterSetReference::onClear()
{
    _passThrough = true;
    _capturePending = false;
}

void FilterSetReference::processData()
{
    if (!_in.updateData())
        return;
    const CvxMatrixXd& in = _in.data(true);
    if (in.rows() != 3 || in.cols() != 3)
        return;
    if (_passThrough)
    {
        _out.setData(in);
    }
    else
    {
        if (_capturePending)
        {
            _capturePending = false;
            // The transpose is the inverse of a rotation, so the captured sample itself comes out
            // as the identity and later ones as the turn since then.
            _reference = in.transpose();
        }
        _out.data() = _reference * in;
    }
    _out.flush(_in.getWhen());
}

FilterQuaternionToDCM::FilterQuaternionToDCM(const std::string& name)
    : Filter(name, true), _in("Input", this), _out("Output", this)
{
}

FilterQuaternionToDCM::~FilterQuaternionToDCM() = default;

void FilterQuaternionToDCM::processData()
{
    if (!_in.updateData())
        return;
    CvxMatrixXd q;
    if (!toQuaternionRow(_in.data(true), q))
        return;
    const double w = q(0), x = q(1), y = q(2), z = q(3);
    CvxMatrixXd& m = _out.data();
    m.resize(3, 3);
    // These sums give a rotation only for a unit quaternion. For w = z = 0.7071 the first row is
    // (0, -1, 0), a quarter turn about z.
    m << w * w + x * x - y * y - z * z, 2 * (x * y - w * z), 2 * (x * z + w * y),
        2 * (x * y + w * z), w * w - x * x + y * y - z * z, 2 * (y * z - w * x),
        2 * (x * z - w * y), 2 * (y * z + w * x), w * w - x * x - y * y + z * z;
    _out.flush(_in.getWhen());
}
