--! @fn add Adds two numbers
--! @param<Integer> a first
--! @param<double> b second
--! @return<Double> the sum
function add(a, b) return a + b end
