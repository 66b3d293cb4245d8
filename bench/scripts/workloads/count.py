s = 0
j = 0
for i in range(1, @N@ + 1):
    j = j + 1
    if j > 1000:
        j = 1
    t = j * 3 + 7
    s = s + t
    if s > 1000000:
        s = s - 1000000
print(s)
