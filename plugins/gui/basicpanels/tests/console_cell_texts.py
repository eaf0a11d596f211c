#!/usr/bin/python3
# Prints the cell texts table of ConsoleWidgetTest: each value with 3 and 6
# significant digits as C's "%.{p}g" writes them.
values = ["1.0 / 3", "100000", "-2.5", "-1.0 / 7", "1e-20", "123456789", "0.000123456",
          "float('nan')", "float('inf')", "-float('inf')", "0"]
for text in values:
    value = eval(text)
    print('{"%s", "%s", "%s"},' % (repr(value), "%.3g" % value, "%.6g" % value))
