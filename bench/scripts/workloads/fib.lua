local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end
local r
for i = 1, @N@ do r = fib(20) end
print(string.format("%d", r))
