"""An ensemble of independent networks made by a process pool: job i grows
its network from rux.Stream.job(i), so every network can be made again from
its index alone, in any process, by the command-line tool as well."""
import multiprocessing
import sys

import rux


def job(index: int) -> rux.Network:
    return rux.Stream.job(index).generate(2000, 20, 4, threads=1)


if __name__ == "__main__":
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 8
    with multiprocessing.Pool(4) as pool:
        networks = pool.map(job, range(count))
    print(len(set(networks)), "distinct networks of", count)
    # The same in one call:
    assert networks == rux.ensemble(count, 2000, 20, 4, processes=4)
    for index, net in enumerate(networks[:3]):
        print("job", index, "state", rux.Stream.job(index).state, net)
