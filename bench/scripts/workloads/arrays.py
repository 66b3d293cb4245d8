a = [0] * 1001
j = 0
s = 0
for i in range(1, @N@ + 1):
    j = j + 7
    if j > 1000:
        j = j - 1000
    a[j] = a[j] + 1
    s = s + a[j]
    if s > 1000000:
        s = s - 1000000
print(s + a[7])
