l = 0
s = ""
for i in range(1, @N@ + 1):
    t = "ab" + str(i)
    u = t.upper()
    l = l + len(u)
    l = l + ord(u[1:2])
    s = s + "x"
    k = len(s)
    if k > 50:
        s = ""
print(l + len(s))
