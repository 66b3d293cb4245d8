# The libraries link one way: no library needs a symbol that only a library
# above it defines. The archives come in rank order, lowest first (as
# tests/CMakeLists.txt lists them); the check also reads them in the reverse
# order, where it must see needs, so that it cannot pass by seeing nothing.
import subprocess
import sys


def symbols(archive):
    out = subprocess.run(['nm', '-P', archive], capture_output=True, text=True, check=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2 or line.endswith(':'):
            continue  # an archive member's name
        name, kind = parts[0], parts[1]
        if kind == 'U':
            undefined.add(name)
        elif kind in 'TDBR':  # strong definitions only: inline and template code is everyone's
            defined.add(name)
    return defined, undefined - defined


def back_edges(archives, table):
    found = []
    for i, lower in enumerate(archives):
        for higher in archives[i + 1:]:
            needed = table[lower][1] & table[higher][0]
            if needed:
                found.append((lower, higher, sorted(needed)))
    return found


def main():
    archives = sys.argv[1:]
    table = {a: symbols(a) for a in archives}
    if not back_edges(list(reversed(archives)), table):
        print('the check finds no need between the libraries at all: it reads nothing')
        return 1
    edges = back_edges(archives, table)
    for lower, higher, needed in edges:
        names = subprocess.run(['c++filt'], input='\n'.join(needed[:10]), capture_output=True, text=True).stdout
        print(f'{lower} needs {len(needed)} symbols of {higher}, which ranks above it:\n{names}')
    return 1 if edges else 0


if __name__ == '__main__':
    sys.exit(main())
