local a = {}
for k = 1, 1000 do a[k] = 0 end
local j, s = 0, 0
for i = 1, @N@ do
  j = j + 7
  if j > 1000 then j = j - 1000 end
  a[j] = a[j] + 1
  s = s + a[j]
  if s > 1000000 then s = s - 1000000 end
end
print(string.format("%d", s + a[7]))
