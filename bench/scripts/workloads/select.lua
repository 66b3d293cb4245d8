local k, s = 0, 0
for i = 1, @N@ do
  k = k + 1
  if k > 5 then k = 1 end
  if k == 1 then s = s + 3
  elseif k == 2 then s = s + 5
  elseif k == 3 then s = s - 2
  elseif k == 4 then s = s + 11
  else s = s + 1 end
end
print(string.format("%d", s))
