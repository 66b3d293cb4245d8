s = 0
for i in range(1, @N@ + 1):
    if i > 0:
        s = s + 1
print(s)
