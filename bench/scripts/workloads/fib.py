def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)
for i in range(1, @N@ + 1):
    r = fib(20)
print(r)
