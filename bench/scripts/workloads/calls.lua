local function addup(x)
  return x + x + 1
end
local s = 0
for i = 1, @N@ do
  s = s + addup(i)
  if s > 1000000 then s = s - 1000000 end
end
print(string.format("%d", s))
