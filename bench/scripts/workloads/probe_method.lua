s = 0
local function keep(x)
  s = x
end
for i = 1, @N@ do
  keep(i)
end
print(string.format("%d", s))
