local s, j = 0, 0
for i = 1, @N@ do
  j = j + 1
  if j > 1000 then j = 1 end
  local t = j * 3 + 7
  s = s + t
  if s > 1000000 then s = s - 1000000 end
end
print(string.format("%d", s))
