def one(x):
    return x
s = 0
for i in range(1, @N@ + 1):
    s = one(i)
print(s)
