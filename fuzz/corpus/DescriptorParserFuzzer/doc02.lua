--! @fn a
---- 
--! @return<Integer>
x = 1
--! stray words
--! @fn b
