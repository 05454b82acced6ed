"""A tqdm progress bar for a long call (apt-get install python3-tqdm)."""
import rux
from tqdm import tqdm

netsize = 200000
with tqdm(total=netsize, unit="node") as bar:
    net = rux.generate(netsize, 10, 5, seed=1, progress=lambda done, total: bar.update(done - bar.n))
print(net)
