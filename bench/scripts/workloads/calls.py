def addup(x):
    return x + x + 1
s = 0
for i in range(1, @N@ + 1):
    s = s + addup(i)
    if s > 1000000:
        s = s - 1000000
print(s)
