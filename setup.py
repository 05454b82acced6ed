# pip install --no-build-isolation .   (setuptools and pybind11 from Debian)
#
# Builds the module rux from the generator's own sources, with the flags that
# keep its results exact.
import pathlib

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension
from setuptools import setup

here = pathlib.Path(__file__).resolve().parent
version = (here / "VERSION").read_text().split()[0]
scratch = here / "build" / "pip"

# rux/version.h, written from its template as the CMake build writes it.
major, minor, patch = (version.split(".") + ["0", "0"])[:3]
template = (here / "generator" / "include" / "rux" / "version.h.in").read_text()
for name, value in (("PROJECT_VERSION", version), ("PROJECT_VERSION_MAJOR", major),
                    ("PROJECT_VERSION_MINOR", minor), ("PROJECT_VERSION_PATCH", patch)):
    template = template.replace("@%s@" % name, value)
version_header = scratch / "include" / "rux" / "version.h"
version_header.parent.mkdir(parents=True, exist_ok=True)
if not version_header.exists() or version_header.read_text() != template:
    version_header.write_text(template)

# The generator, as the CMake build's rux_generator; invariants.cpp belongs to
# the test build that checks the bookkeeping after every event. Then the
# statistics library and the writers of the file formats.
generator = sorted(p.relative_to(here).as_posix() for p in (here / "generator").rglob("*.cpp")
                   if p.name != "invariants.cpp")
generator += sorted(p.relative_to(here).as_posix() for p in (here / "statistics").rglob("*.cpp"))
generator += sorted(p.relative_to(here).as_posix() for p in (here / "output").glob("*.cpp"))
binding = sorted(p.relative_to(here).as_posix() for p in (here / "python").glob("*.cpp"))
# setuptools rebuilds the module when one of these is newer than it.
headers = sorted(p.relative_to(here).as_posix() for folder in ("generator", "output", "statistics", "python")
                 for p in (here / folder).rglob("*.h"))

ParallelCompile("NPY_NUM_BUILD_JOBS").install()

# The network depends on the exact order of floating-point additions: no
# contraction into fused multiply-adds, no fast math.
exact = ["-ffp-contract=off", "-fno-fast-math"]

setup(
    name="rux",
    version=version,
    description="Random networks grown by the evolving multi-local-world model",
    long_description=(here / "README.md").read_text(encoding="utf-8"),
    long_description_content_type="text/markdown",
    python_requires=">=3.7",
    install_requires=["numpy"],
    extras_require={"scipy": ["scipy"], "networkx": ["networkx"]},
    ext_modules=[
        Pybind11Extension(
            "rux",
            binding + generator,
            include_dirs=["generator/include", "statistics/include", "build/pip/include", "generator", "output"],
            depends=headers,
            cxx_std=17,
            extra_compile_args=exact + ["-pthread"],
            extra_link_args=["-pthread"],
        )
    ],
    # Keep setuptools' intermediate files inside the CMake build folder.
    options={"build": {"build_base": "build/pip"}, "egg_info": {"egg_base": "build/pip"}},
    zip_safe=False,
)
