"""The Python module of the engine, as a user's script loads it: one flow
"f" with a block "typed" of the binding check plug-in, and a flow of the
harness check blocks run end to end."""

import os
import time
import unittest

import _pyWeftCore as wf

BINDING_CHECK_PLUGIN = os.environ["BINDING_CHECK_PLUGIN"]
HARNESS_CHECK_PLUGIN = os.environ["HARNESS_CHECK_PLUGIN"]


def setUpModule():
    global manager, typed, weights
    manager = wf.new_FlowManager()
    # The engine's flow manager lives until the process ends.
    manager.disown()
    plugins = wf.FlowManager_getPluginManager(wf.FlowManager_instance())
    wf.PluginManager_loadPlugin(plugins, BINDING_CHECK_PLUGIN)
    wf.PluginManager_loadPlugin(plugins, HARNESS_CHECK_PLUGIN)
    flow = wf.FlowManager_createFilterManager(manager, "f")
    typed = wf.FilterManager_createFilter(flow, "typed", "FilterTypedProperties",
                                          "BindingCheck", "1.0.0", 0)
    weights = wf.PropertyBagOwner_getProperty(typed, "weights")


def same(a, b):
    return int(a) == int(b)


class PyWeftCoreTest(unittest.TestCase):
    def expect_raise(self, kind, text, call, *args, starts=False):
        with self.assertRaises(kind) as caught:
            call(*args)
        message = str(caught.exception)
        if starts:
            self.assertTrue(message.startswith(text), message)
        else:
            self.assertEqual(message, text)

    def test_identity_and_constants(self):
        self.assertTrue(same(wf.FlowManager_instance(), wf.FlowManager_instancePtr()))
        self.assertTrue(same(wf.FlowManager_instance(), manager))
        self.assertEqual((wf.DEFINE_NO_DEPRECATED, wf.FlowManagerReader_ErrorIfExists,
                          wf.FlowManagerReader_RenameIfExists,
                          wf.FlowManagerReader_MergeIfExists), (0, 0, 1, 2))
        self.assertFalse(hasattr(wf, "new_string"), "std::string crosses as str")
        self.assertEqual(wf.NamedObject_getName(typed), "typed")
        for name in ("SWIG_PyInstanceMethod_New", "SwigPyIterator_value",
                     "delete_SwigPyIterator", "Filter_swigregister"):
            self.assertTrue(hasattr(wf, name), name)

    def test_matrices(self):
        wf.AbstractProperty_setMatrix(weights, 2, 3, [1, 2, 3, 4, 5, 6])
        self.assertEqual(wf.AbstractProperty_getMatrix(weights),
                         (2, 3, [1.0, 2.0, 3.0, 4.0, 5.0, 6.0]))
        wf.AbstractProperty_setMatrix(weights, 2, 2, [1, 2, 3, 4])
        self.assertEqual(wf.AbstractProperty_getMatrix(weights), (2, 2, [1.0, 2.0, 3.0, 4.0]))
        cases = [
            (IndexError, "Table size is incompatible with matrix size.", (2, 2, (1, 2, 3, 4))),
            (OverflowError,
             "in method 'AbstractProperty_setMatrix', argument 2 of type 'unsigned int'",
             (-1, 2, [])),
            (TypeError, "item 1 of the value list is not a number", (1, 2, [1, "x"])),
        ]
        for kind, text, args in cases:
            with self.subTest(args=args):
                self.expect_raise(kind, text, wf.AbstractProperty_setMatrix, weights, *args)
                self.assertEqual(wf.AbstractProperty_getMatrix(weights),
                                 (2, 2, [1.0, 2.0, 3.0, 4.0]), "the property keeps its value")

    def test_argument_and_engine_errors(self):
        flow = wf.FlowManager_getFilterManager(manager, "f")
        cases = [
            (TypeError, "in method 'PropertyBag_get', argument 1 of type "
             "'Weft::Core::PropertyBag const *'", False, wf.PropertyBag_get, (typed, "x")),
            (ValueError, "invalid null reference in method '", True,
             wf.FilterManager_injectFilter, (flow, None)),
            (IndexError, "Not found: No FilterManager named 'nowhere' in FlowManager", False,
             wf.FlowManager_getFilterManager, (manager, "nowhere")),
            (NotImplementedError, "Wrong number or type of arguments for overloaded function "
             "'PropertyBagOwner_properties'.\n  Possible C/C++ prototypes are:\n    ", True,
             wf.PropertyBagOwner_properties, (typed, 1)),
        ]
        for kind, text, starts, call, args in cases:
            with self.subTest(call=call.__name__):
                self.expect_raise(kind, text, call, *args, starts=starts)
        with self.assertRaises(TypeError) as caught:
            wf.AbstractProperty_getMatrix()
        self.assertIn("AbstractProperty_getMatrix", str(caught.exception))

    def test_pin_flag_is_any_object_by_its_truth(self):
        out = wf.new_MatrixOutputPin("out", None)
        pin = wf.new_MatrixInputPin("in", None)
        self.expect_raise(IndexError, "Illegal state: No data on pin 'in'",
                          wf.MatrixInputPin_data, pin, 0)
        wf.MatrixOutputPinBase_addTarget(out, pin)
        wf.MatrixOutputPin_setData(out, 1, 1, [5])
        wf.MatrixOutputPin_flush(out, 2.0)
        self.assertTrue(wf.MatrixInputPin_updateData(pin))
        self.assertEqual(wf.MatrixInputPin_data(pin, 0), (1, 1, [5.0]))
        self.assertEqual(wf.MatrixInputPin_data(pin, "yes"), (1, 1, [5.0]))
        self.expect_raise(IndexError, "Illegal state: No data on pin 'in'",
                          wf.MatrixInputPin_data, pin, [])
        wf.AbstractOutputPin_detach(out)
        wf.delete_MatrixInputPin(pin)
        wf.delete_MatrixOutputPin(out)

    def test_script_runs_a_flow(self):
        flow = wf.FlowManager_createFilterManager(manager, "e2e")
        source = wf.FilterManager_createFilter(flow, "source", "FilterQuietChange",
                                               "HarnessCheck", "1.0.0", 0)
        gain = wf.FilterManager_createFilter(flow, "gain", "FilterGain", "HarnessCheck",
                                             "1.0.0", 0)
        wf.AbstractProperty_setDouble(wf.PropertyBagOwner_getProperty(gain, "gain"), 3)
        wf.AbstractOutputPin_addTarget(wf.PinManager_getOutputPin(source, "out"),
                                       wf.PinManager_getInputPin(gain, "in"))
        sink = wf.FlowManager_createFilterManager(manager, "e2e-sink")
        holder = wf.FilterManager_createFilter(sink, "holder", "FilterGain", "HarnessCheck",
                                               "1.0.0", 0)
        probe = wf.new_MatrixInputPin("probe", holder)
        wf.AbstractInputPin_setIsBlocking(probe, False)
        wf.AbstractOutputPin_addTarget(wf.PinManager_getOutputPin(gain, "out"), probe)
        wf.LayoutManager_start(flow)
        try:
            self.assertTrue(wf.LayoutManager_isStarted(flow))
            deadline = time.monotonic() + 30
            while not wf.MatrixInputPin_updateData(probe):
                self.assertLess(time.monotonic(), deadline, "no value reached the probe")
                time.sleep(0.001)
            value = wf.MatrixInputPin_data(probe, True)
        finally:
            wf.LayoutManager_stop(flow)
        self.assertFalse(wf.LayoutManager_isStarted(flow))
        self.assertEqual(value, (1, 1, [3.0]))
        wf.AbstractInputPin_detach(probe)
        wf.delete_MatrixInputPin(probe)
        wf.FlowManager_destroyFilterManager(manager, "e2e")
        wf.FlowManager_destroyFilterManager(manager, "e2e-sink")


if __name__ == "__main__":
    unittest.main()
