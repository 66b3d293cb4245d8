s = 0
def keep(x):
    global s
    s = x
for i in range(1, @N@ + 1):
    keep(i)
print(s)
