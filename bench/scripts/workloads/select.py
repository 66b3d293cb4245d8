k = 0
s = 0
for i in range(1, @N@ + 1):
    k = k + 1
    if k > 5:
        k = 1
    match k:
        case 1:
            s = s + 3
        case 2:
            s = s + 5
        case 3:
            s = s - 2
        case 4:
            s = s + 11
        case _:
            s = s + 1
print(s)
