"""Network.write against the command-line tool: the same bytes for every
format, to a path, a binary stream and a text stream."""
import io
import pathlib
import subprocess

import pytest
import rux

from conftest import CLI

FORMATS = ["edges", "plain", "mtx", "graphml"]
# Seeded worlds only, a larger grown network, and the state that opens a new world.
SHAPES = [((9, 3, 3), None), ((200, 4, 5), None), ((12, 2, 3), (0, 20057))]


def tool_output(shape, fmt, state, count=1):
    if CLI is None:
        pytest.skip("RUX_CLI (the command-line tool of this build) is not set")
    args = [CLI, *map(str, shape), "--format", fmt, "--count", str(count)]
    if state is not None:
        args += ["--seed", str(state[0]), "--rand-state", str(state[1])]
    return subprocess.run(args, capture_output=True, check=True).stdout


@pytest.mark.parametrize("fmt", FORMATS)
@pytest.mark.parametrize("shape, state", SHAPES)
def test_same_bytes_as_the_tool(tmp_path, shape, state, fmt):
    net = (rux.Stream(*state) if state else rux.Stream()).generate(*shape)
    expected = tool_output(shape, fmt, state)
    path = tmp_path / ("net." + fmt)
    net.write(path, fmt, nlws=shape[1], nplw=shape[2])
    assert path.read_bytes() == expected
    net.write(str(path), format=fmt, nlws=shape[1], nplw=shape[2])  # replaces the file
    assert path.read_bytes() == expected
    binary = io.BytesIO()
    net.write(binary, fmt, nlws=shape[1], nplw=shape[2])
    assert binary.getvalue() == expected
    text = io.StringIO()
    net.write(text, fmt, nlws=shape[1], nplw=shape[2])
    assert text.getvalue() == expected.decode()


def test_networks_of_a_run_in_one_file_as_the_tool_writes_them(tmp_path):
    stream = rux.Stream()
    with open(tmp_path / "run.edges", "wb") as out:
        for index in (1, 2, 3):
            stream.generate(30, 3, 4).write(out, index=index, count=3)
    assert (tmp_path / "run.edges").read_bytes() == tool_output((30, 3, 4), "edges", None, count=3)


def test_chunks_larger_than_the_buffer_arrive_whole():
    net = rux.Stream().generate(30000, 10, 5)
    whole = io.BytesIO()
    net.write(whole, "graphml", nlws=10, nplw=5)
    assert len(whole.getvalue()) > 2 * 2**18  # several chunks

    class Trickle(io.RawIOBase):  # takes at most 1000 bytes per call
        def __init__(self):
            self.data = bytearray()

        def writable(self):
            return True

        def write(self, b):
            taken = bytes(b[:1000])
            self.data += taken
            return len(taken)

    trickle = Trickle()
    net.write(trickle, "graphml", nlws=10, nplw=5)
    assert bytes(trickle.data) == whole.getvalue()


def test_errors():
    net = rux.Stream().generate(20, 2, 3)
    with pytest.raises(ValueError, match="unknown format 'xml'.*edges, mtx, graphml, plain"):
        net.write(io.BytesIO(), "xml")
    for fmt in ("mtx", "graphml"):
        with pytest.raises(ValueError, match="nlws"):
            net.write(io.BytesIO(), fmt)
    with pytest.raises(ValueError, match="index"):
        net.write(io.BytesIO(), index=3, count=2)
    with pytest.raises(TypeError):
        net.write(42)
    with pytest.raises(OSError):
        net.write(pathlib.Path("/nonexistent-folder/net.edges"))

    class Failing(io.RawIOBase):
        def writable(self):
            return True

        def write(self, b):
            raise OSError(28, "No space left on device")

    with pytest.raises(OSError, match="No space"):
        net.write(Failing())
