local function one(x)
  return x
end
local s = 0
for i = 1, @N@ do
  s = one(i)
end
print(string.format("%d", s))
