k = 0
s = 0
for i in range(1, @N@ + 1):
    k = k + 1
    if k > 5:
        k = 1
    if k == 1:
        s = s + 3
    if k == 2:
        s = s + 5
    if k == 3:
        s = s - 2
    if k == 4:
        s = s + 11
    if k == 5:
        s = s + 1
print(s)
