local s = 0
for i = 1, @N@ do
  if i > 0 then s = s + 1 end
end
print(string.format("%d", s))
