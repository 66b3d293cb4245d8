local l = 0
local s = ""
for i = 1, @N@ do
  local t = "ab" .. tostring(i)
  local u = string.upper(t)
  l = l + #u
  l = l + string.byte(string.sub(u, 2, 2))
  s = s .. "x"
  local k = #s
  if k > 50 then s = "" end
end
print(string.format("%d", l + #s))
